// A window that fixes some of its colours keeps its texts readable whatever palette the desktop
// theme hands the program, and one that fixes none follows the desktop.
#include "UiFixture.h"

#include "platform/graphics/Contrast.h"
#include "platform/ui/DesktopLabel.h"
#include "platform/ui/DesktopListBox.h"
#include "platform/ui/DesktopTextField.h"
#include "support/TextContrast.h"

#include <memory>
#include <optional>
#include <utility>

using namespace platform;

namespace {

// Runs check on a new window of the given size under each desktop a person may have, light or
// dark, with a grey background of the window's own or none.
template <typename Check> void underEachDesktop(int width, int height, Check check) {
    for (bool dark : {false, true}) {
        for (const QColor& background : {QColor(), QColor(0xC0, 0xC0, 0xC0)}) {
            SCOPED_TRACE(std::string(dark ? "dark desktop" : "light desktop") +
                         (background.isValid() ? ", grey window" : ""));
            std::optional<testsupport::DesktopPalette> desktop;
            if (dark)
                desktop.emplace(testsupport::darkDesktopPalette());
            auto window = std::make_unique<DesktopWindow>();
            window->SetSize(width, height);
            if (background.isValid())
                window->SetBackgroundColor(background);
            check(*window);
        }
    }
}

} // namespace

TEST(WindowPalette, TextsReadOnFixedColoursUnderALightOrDarkDesktopAndFollowItsChanges) {
    struct Case {
        const char* window;
        QColor background; // invalid: none fixed
        QColor labelText;  // invalid: none fixed
        bool followsDesktop;
    };
    const Case cases[] = {
        {"grey background", QColor(0xC0, 0xC0, 0xC0), QColor(), false},
        {"black labels", QColor(), QColor(Qt::black), false},
        {"nothing fixed", QColor(), QColor(), true},
    };
    const QPalette light = QApplication::palette();
    const QPalette dark = testsupport::darkDesktopPalette();
    for (const Case& c : cases) {
        for (bool madeUnderDark : {false, true}) {
            SCOPED_TRACE(std::string(c.window) + (madeUnderDark ? ", made under a dark desktop" : ""));
            std::optional<testsupport::DesktopPalette> desktop;
            if (madeUnderDark)
                desktop.emplace(dark);
            auto window = std::make_unique<DesktopWindow>();
            window->SetSize(300, 120);
            if (c.background.isValid())
                window->SetBackgroundColor(c.background);
            auto* label = new DesktopLabel(window.get(), QStringLiteral("label"));
            label->SetBounds(10, 10, 200, 20);
            label->SetText(QStringLiteral("Reading (mg/dL):"));
            if (c.labelText.isValid())
                label->SetTextColor(c.labelText);
            // A read-only field shows the style's background, not its own white.
            auto* field = new DesktopTextField(window.get(), QStringLiteral("field"));
            field->SetBounds(10, 40, 200, 24);
            field->SetBackgroundColor(QColor(Qt::white));
            field->SetTextColor(QColor(Qt::black));
            field->SetText(QStringLiteral("Insulin"));
            field->SetReadOnly(true);
            window->Show();
            QWidget* content = window->contentWidget();
            const auto expectReadable = [&](const char* step) {
                SCOPED_TRACE(step);
                QCoreApplication::processEvents();
                const testsupport::WindowShot shot(content);
                EXPECT_GE(shot.textContrast(label->widget()), 4.5);
                EXPECT_GE(shot.textContrast(field->widget(), field->widget()->rect().adjusted(3, 3, -3, -3)), 4.5);
                const bool darkNow = QApplication::palette().color(QPalette::Window) == dark.color(QPalette::Window);
                if (c.background.isValid()) {
                    EXPECT_EQ(content->palette().color(QPalette::Window), c.background);
                } else if (c.followsDesktop || !darkNow) {
                    EXPECT_EQ(content->palette().color(QPalette::Window),
                              QApplication::palette().color(QPalette::Window));
                }
                if (!darkNow) { // on a light desktop every window looks as the desktop has it
                    EXPECT_EQ(content->palette().color(QPalette::Button), light.color(QPalette::Button));
                }
            };
            expectReadable("as made");
            if (madeUnderDark)
                desktop.reset();
            else
                desktop.emplace(dark);
            expectReadable("after the desktop's theme changed");
            if (madeUnderDark)
                desktop.emplace(dark);
            else
                desktop.reset();
            expectReadable("after it changed back");
        }
    }
}

// Controls that take no input show their texts greyer than editable ones, yet readable on what
// they stand on: in every palette a window takes, under a light or a dark desktop, with its own
// background or without; the disabled controls made before the window took its palette too.
TEST(WindowPalette, DisabledTextsReadOnTheirBackgroundsAndStayGreyer) {
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> textOn[] = {
        {QPalette::Text, QPalette::Base},
        {QPalette::WindowText, QPalette::Window},
        {QPalette::ButtonText, QPalette::Button},
        {QPalette::HighlightedText, QPalette::Highlight}, // a calendar's chosen day
    };
    underEachDesktop(300, 120, [&](DesktopWindow& window) {
        auto* field = new DesktopTextField(&window, QStringLiteral("field"));
        field->SetBounds(10, 10, 200, 24);
        field->SetBackgroundColor(QColor(Qt::white));
        field->SetTextColor(QColor(Qt::black));
        field->SetText(QStringLiteral("97"));
        field->SetEnabled(false);
        window.Show();
        QCoreApplication::processEvents();
        const QPalette palette = window.contentWidget()->palette();
        for (const auto& [text, behind] : textOn) {
            SCOPED_TRACE(int(text));
            EXPECT_GE(contrastRatio(palette.color(QPalette::Disabled, text), palette.color(QPalette::Disabled, behind)),
                      4.5);
        }
        for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            EXPECT_NE(palette.color(QPalette::Disabled, role), palette.color(QPalette::Active, role));
        // The field made before the window took its palette shows the window's disabled look.
        const QPalette fieldPalette = field->widget()->palette();
        EXPECT_EQ(fieldPalette.color(QPalette::Disabled, QPalette::Text),
                  palette.color(QPalette::Disabled, QPalette::Text));
        EXPECT_EQ(fieldPalette.color(QPalette::Disabled, QPalette::Base),
                  palette.color(QPalette::Disabled, QPalette::Base));
        const testsupport::WindowShot shot(window.contentWidget());
        EXPECT_GE(shot.textContrast(field->widget(), field->widget()->rect().adjusted(3, 3, -3, -3)), 4.5);
    });
}

// The selected row of a list shows its text on the highlight at the least text contrast or
// better, under a light or a dark desktop, in a window with its own background or without, and
// in an active or an inactive window; the highlight still stands out from the rows around it.
TEST(WindowPalette, SelectedListRowReadsUnderALightOrDarkDesktop) {
    underEachDesktop(300, 200, [&](DesktopWindow& window) {
        auto* list = new DesktopListBox(&window, QStringLiteral("list"));
        list->SetBounds(10, 10, 280, 150);
        list->SetColumnCount(2);
        for (const char* time : {"12/10/2026 07:15", "12/10/2026 12:40", "12/10/2026 18:05"})
            list->AddRow({QString::fromLatin1(time), QStringLiteral("128")});
        list->SetSelectedRowIndex(1);
        window.Show();
        QCoreApplication::processEvents();
        const QPalette palette = list->viewport()->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            SCOPED_TRACE(group == QPalette::Active ? "active" : "inactive");
            EXPECT_GE(contrastRatio(palette.color(group, QPalette::HighlightedText),
                                    palette.color(group, QPalette::Highlight)),
                      4.5);
            EXPECT_GE(contrastRatio(palette.color(group, QPalette::Highlight), palette.color(group, QPalette::Base)),
                      1.5);
        }
        const testsupport::WindowShot shot(list->viewport());
        for (int column = 0; column < 2; ++column)
            EXPECT_GE(shot.textContrast(list->viewport(), list->cellRect(1, column)), 4.5) << column;
    });
}
