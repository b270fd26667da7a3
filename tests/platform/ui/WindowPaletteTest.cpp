// A window that fixes some of its colours keeps its texts readable whatever palette the desktop
// theme hands the program, and one that fixes none follows the desktop.
#include "UiFixture.h"

#include "platform/ui/DesktopLabel.h"
#include "platform/ui/DesktopTextField.h"
#include "support/TextContrast.h"

#include <memory>
#include <optional>

using namespace platform;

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
