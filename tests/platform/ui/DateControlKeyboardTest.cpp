// Typing a date into the day / month / year control: a click into a part selects its number, so
// the digits typed replace it, and Tab walks day, month, year before leaving the control.
#include "UiFixture.h"

#include "platform/ui/DesktopDateControl.h"
#include "platform/ui/DesktopTextField.h"

#include <QLineEdit>

using namespace platform;

namespace {

// Returns the first QLineEdit found under the part widget, or null if there is none; the callers
// assert on that before they click.
QLineEdit* lineOf(QWidget* part) {
    return part->findChild<QLineEdit*>();
}

} // namespace

TEST_F(UiTest, DateControlClickedIntoTakesTheTypedNumberWhole) {
    auto* date = new DesktopDateControl(window, QStringLiteral("dteDOB"));
    date->SetBounds(10, 10, 140, 23);
    auto* other = new DesktopTextField(window, QStringLiteral("other"));
    other->SetBounds(10, 50, 140, 22);
    show();

    enum Where { LeftEdge, Middle, RightEdge };
    struct Case {
        const char* what;
        int part;
        Where where; // the numbers are centred: the left edge puts the insertion point before them
        qint64 before;
        QString typed;
        qint64 after;
    } cases[] = {
        {"an empty day, clicked left of its 0", 0, LeftEdge, 0, "14", 14},
        {"an empty month, clicked on its 0", 1, Middle, 0, "3", 3},
        {"an empty year, clicked right of its 0", 2, RightEdge, 0, "1960", 1960},
        {"a day typed over", 0, RightEdge, 21, "7", 7},
        {"a year typed over", 2, LeftEdge, 1961, "1960", 1960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the part under test is given its starting value and the other two are reset to
        // zero, so nothing from an earlier case carries over.
        date->SetDay(c.part == 0 ? c.before : 0);
        date->SetMonth(c.part == 1 ? c.before : 0);
        date->SetYear(c.part == 2 ? c.before : 0);
        // Focus is moved to the other field first, so the click below is what brings focus into
        // the part; otherwise the part could still hold focus from the previous case.
        other->SetFocus();
        QLineEdit* line = lineOf(date->partWidget(c.part));
        ASSERT_NE(line, nullptr);
        const int x = c.where == LeftEdge ? 2 : c.where == Middle ? line->width() / 2 : line->width() - 3;
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x, line->height() / 2));
        // This is asserted rather than expected, because if the click did not focus the part, the
        // typed keys would go to some other widget.
        ASSERT_EQ(focused(), date->partWidget(c.part));
        QTest::keyClicks(focused(), c.typed);
        // The part index picks the getter to read: 0 is Day, 1 is Month, 2 is Year.
        const qint64 value = c.part == 0 ? date->Day() : c.part == 1 ? date->Month() : date->Year();
        // The "a year typed over" case expects 1960 from 1961. That only holds if the click
        // selected the old number, so the typed digits replaced it instead of being inserted into
        // it.
        EXPECT_EQ(value, c.after);
    }
}

TEST_F(UiTest, TabWalksTheDateControlsPartsThenGoesOnInTheWindowsOrder) {
    auto* before = new DesktopTextField(window, QStringLiteral("before"));
    before->SetBounds(10, 10, 140, 22);
    // The tab indexes 0 to 3 put the window's order as before, date, after, last.
    before->SetTabIndex(0);
    auto* date = new DesktopDateControl(window, QStringLiteral("dteDOB"));
    date->SetBounds(10, 40, 140, 23);
    date->SetTabIndex(1);
    auto* after = new DesktopTextField(window, QStringLiteral("after"));
    after->SetBounds(10, 70, 140, 22);
    after->SetTabIndex(2);
    auto* last = new DesktopTextField(window, QStringLiteral("last"));
    last->SetBounds(10, 100, 140, 22);
    last->SetTabIndex(3);
    show();
    QWidget* day = date->partWidget(0);
    QWidget* month = date->partWidget(1);
    QWidget* year = date->partWidget(2);

    // A date that is no tab stop is reached by a click; Tab then still walks its parts.
    for (bool tabStop : {true, false}) {
        SCOPED_TRACE(tabStop ? "a tab stop" : "no tab stop");
        date->SetAllowTabStop(tabStop);
        // Runs pending events so the changed tab-stop setting takes effect before the click.
        QCoreApplication::processEvents();
        QTest::mouseClick(lineOf(day), Qt::LeftButton, {}, QPoint(2, lineOf(day)->height() / 2));
        ASSERT_EQ(focused(), day);
        enum Key { Tab, ShiftTab, ClickYear };
        // From day, Tab moves to month, then year, then out to after. A click brings focus back to
        // year. Shift+Tab then walks month, day and out to before. The last Tab from before lands
        // on day only when the date is a tab stop; otherwise it skips the date and goes to after.
        const QList<std::pair<Key, QWidget*>> steps = {
            {Tab, month},      {Tab, year},     {Tab, after->widget()},       {ClickYear, year},
            {ShiftTab, month}, {ShiftTab, day}, {ShiftTab, before->widget()}, {Tab, tabStop ? day : after->widget()},
        };
        for (int step = 0; step < steps.size(); ++step) {
            const auto& [key, expected] = steps[step];
            SCOPED_TRACE(step);
            if (key == Tab)
                QTest::keyClick(focused(), Qt::Key_Tab);
            else if (key == ShiftTab)
                QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
            else
                QTest::mouseClick(lineOf(year), Qt::LeftButton, {}, QPoint(2, lineOf(year)->height() / 2));
            // On a failure, the message names the class of the focused widget, or "none".
            EXPECT_EQ(focused(), expected) << (focused() ? focused()->metaObject()->className() : "none");
        }
        // Typed after Tab, each number goes into its own part.
        date->SetDay(0);
        date->SetMonth(0);
        date->SetYear(0);
        day->setFocus(Qt::MouseFocusReason);
        // Ctrl+A selects the day's current text, so "14" replaces it rather than being added to
        // it.
        QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focused(), QStringLiteral("14"));
        QTest::keyClick(focused(), Qt::Key_Tab);
        QTest::keyClicks(focused(), QStringLiteral("3"));
        QTest::keyClick(focused(), Qt::Key_Tab);
        QTest::keyClicks(focused(), QStringLiteral("1960"));
        EXPECT_EQ(date->Day(), 14);
        EXPECT_EQ(date->Month(), 3);
        EXPECT_EQ(date->Year(), 1960);
        // Two Tabs only reach the year, so the after field must still be empty. Text there would
        // mean the year's digits went past the date control.
        EXPECT_TRUE(after->Text().isEmpty());
    }
}
