/*
 * Drives the choice controls through UiTest's window: each test builds a control, records its
 * event callbacks, and changes it both through setters and, once the window is shown, through
 * simulated keys and clicks. The checks fix which changes raise events, with a repeat of the
 * current value raising none. They also fix that -1 means no selection and that an index past the
 * end throws OutOfBoundsException. Every control is parented to the fixture's window, and no test
 * deletes one directly.
 */
#include "UiFixture.h"

#include "platform/core/RuntimeException.h"
#include "platform/ui/DesktopComboBox.h"
#include "platform/ui/DesktopDateControl.h"
#include "platform/ui/DesktopPopupMenu.h"
#include "platform/ui/DesktopRadioGroup.h"
#include "platform/ui/DesktopSegmentedButton.h"

#include <QRadioButton>

using namespace platform;

TEST_F(UiTest, SegmentedButtonRaisesPressedForEveryPressOfAnEnabledSegment) {
    auto* button = new DesktopSegmentedButton(window, QStringLiteral("editing"));
    // Four segments of 83 make 332 on a button 348 wide. ResizeSegmentsToFit spreads them so the
    // last one ends at 347, the button's right edge in its own zero-based coordinates.
    button->SetBounds(10, 10, 348, 24);
    for (const char* caption : {"Delete", "New", "Undo", "Edit"}) {
        auto* segment = new Segment();
        segment->SetCaption(QString::fromLatin1(caption));
        segment->SetWidth(83);
        button->AddSegment(segment);
    }
    button->ResizeSegmentsToFit();
    // With no selection style a press only raises Pressed, so the selected index stays at -1.
    button->SetSelectionStyle(DesktopSegmentedButton::SelectionStyles::None);
    QList<int> presses;
    button->Pressed = [&](int index) { presses << index; };
    show();
    auto click = [&](int index) {
        QTest::mouseClick(button->widget(), Qt::LeftButton, {}, button->segmentRect(index).center());
    };

    EXPECT_EQ(button->segmentRect(3).right(), 347);
    click(3);
    // Changing a segment's caption must not stop it from reporting presses at the same index.
    button->SegmentAt(3)->SetCaption(QStringLiteral("Done"));
    click(3); // the same segment again, now reading Done
    click(0);
    EXPECT_EQ(presses, (QList<int>{3, 3, 0}));
    EXPECT_EQ(button->SelectedSegmentIndex(), -1);

    // A disabled segment and then a disabled button both ignore clicks, so the count stays at the
    // three earlier presses.
    button->SegmentAt(2)->SetEnabled(false);
    click(2);
    button->SetEnabled(false);
    click(1);
    EXPECT_EQ(presses.size(), 3);
    // Switching one segment leaves the others as they were.
    EXPECT_TRUE(button->SegmentAt(1)->Enabled());

    button->SetEnabled(true);
    // With the Single style a press both selects the segment and raises Pressed.
    button->SetSelectionStyle(DesktopSegmentedButton::SelectionStyles::Single);
    click(1);
    EXPECT_EQ(button->SelectedSegmentIndex(), 1);
    EXPECT_EQ(presses.last(), 1);
    // Only indices 0 through 3 exist, so 4 and -1 both throw.
    EXPECT_THROW(button->SegmentAt(4), OutOfBoundsException);
    EXPECT_THROW(button->SegmentAt(-1), OutOfBoundsException);
}

TEST_F(UiTest, DateControlHoldsItsNumbersWithoutClamping) {
    auto* date = new DesktopDateControl(window, QStringLiteral("dteDOB"));
    date->SetBounds(10, 10, 140, 23);
    int changes = 0;
    date->DateChanged = [&] { ++changes; };
    // A new control holds zero in all three parts, not the current date.
    EXPECT_EQ(date->Day(), 0);
    EXPECT_EQ(date->Month(), 0);
    EXPECT_EQ(date->Year(), 0);

    // Set one by one as the data file gives them: no step disturbs another.
    date->SetDay(31);
    date->SetMonth(2);
    date->SetYear(2024);
    EXPECT_EQ(date->Day(), 31);
    EXPECT_EQ(date->Month(), 2);
    EXPECT_EQ(date->Year(), 2024);
    // Three different values raised three events, and repeating the day with the same 31 raises
    // none.
    EXPECT_EQ(changes, 3);
    date->SetDay(31);
    EXPECT_EQ(changes, 3);
    date->SetDay(0);
    date->SetMonth(0);
    date->SetYear(0);
    EXPECT_EQ(date->Day() + date->Month() + date->Year(), 0);
    // The year keeps values beyond the 32-bit range unchanged.
    date->SetYear(5'000'000'000LL);
    EXPECT_EQ(date->Year(), 5'000'000'000LL);

    show();
    changes = 0;
    // Part 1 is the month field, as the Month check after typing shows. Ctrl+A selects its content
    // so that typing "12" replaces it.
    QWidget* month = date->partWidget(1);
    month->setFocus();
    QTest::keyClick(month, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(month, QStringLiteral("12"));
    EXPECT_EQ(date->Month(), 12);
    EXPECT_EQ(date->Day(), 0);
    // Typing two digits may raise one event per digit, so only at least one change is required.
    EXPECT_GE(changes, 1);
}

TEST_F(UiTest, PopupMenuRaisesSelectionChangedForEachNewSelection) {
    auto* pop = new DesktopPopupMenu(window, QStringLiteral("popActivity"));
    QStringList events;
    pop->SelectionChanged = [&](const QString& text) {
        events << QString::number(pop->SelectedRowIndex()) + ":" + text;
    };
    pop->AddRows({QStringLiteral("None"), QStringLiteral("Light"), QStringLiteral("Moderate")});
    // Adding rows selects nothing and raises no event.
    EXPECT_EQ(pop->SelectedRowIndex(), -1);
    EXPECT_TRUE(pop->SelectedRowText().isEmpty());
    EXPECT_TRUE(events.isEmpty());

    pop->SetSelectedRowIndex(1);
    EXPECT_EQ(events, QStringList{"1:Light"});
    // Repeating the current index raises nothing.
    pop->SetSelectedRowIndex(1);
    // Matching by text ignores case: "moderate" selects the row "Moderate".
    pop->SelectRowWithText(QStringLiteral("moderate"));
    EXPECT_EQ(pop->SelectedRowText(), QStringLiteral("Moderate"));
    // A text with no matching row clears the selection, which is reported as index -1 with empty
    // text.
    pop->SelectRowWithText(QStringLiteral("Extreme"));
    EXPECT_EQ(events, (QStringList{"1:Light", "2:Moderate", "-1:"}));

    show();
    pop->SetSelectedRowIndex(0);
    pop->SetFocus();
    // The Down key moves from row 0 to row 1 and reports it like a selection made in code.
    QTest::keyClick(pop->widget(), Qt::Key_Down);
    EXPECT_EQ(events.last(), QStringLiteral("1:Light"));
    EXPECT_EQ(pop->RowTextAt(2), QStringLiteral("Moderate"));

    events.clear();
    // Clearing the rows resets the selection to -1 without raising SelectionChanged.
    pop->RemoveAllRows();
    EXPECT_EQ(pop->RowCount(), 0);
    EXPECT_EQ(pop->SelectedRowIndex(), -1);
    EXPECT_TRUE(events.isEmpty());
    // With no rows, index 0 is out of range for both setting and reading.
    EXPECT_THROW(pop->SetSelectedRowIndex(0), OutOfBoundsException);
    EXPECT_THROW(pop->RowTextAt(0), OutOfBoundsException);
}

TEST_F(UiTest, ComboBoxKeepsItsTextWhenRowsAreAdded) {
    auto* combo = new DesktopComboBox(window, QStringLiteral("combo"));
    int textChanges = 0;
    QStringList selections;
    combo->TextChanged = [&] { ++textChanges; };
    combo->SelectionChanged = [&](const QString& text) { selections << text; };
    combo->SetText(QStringLiteral("typed"));
    // Adding rows leaves the typed text in place and selects no row.
    combo->AddRows({QStringLiteral("Before"), QStringLiteral("After")});
    EXPECT_EQ(combo->Text(), QStringLiteral("typed"));
    EXPECT_EQ(combo->SelectedRowIndex(), -1);
    EXPECT_EQ(textChanges, 1);
    // Selecting a row puts its text in the box, so SelectionChanged and TextChanged both fire.
    combo->SetSelectedRowIndex(1);
    EXPECT_EQ(selections, QStringList{"After"});
    EXPECT_EQ(combo->Text(), QStringLiteral("After"));
    EXPECT_EQ(textChanges, 2);
    show();
    combo->SetFocus();
    QTest::keyClick(combo->widget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(combo->widget(), QStringLiteral("xy"));
    EXPECT_EQ(combo->Text(), QStringLiteral("xy"));
    // Typed text does not become a row.
    EXPECT_EQ(combo->RowCount(), 2); // typing adds no row
}

TEST_F(UiTest, RadioGroupSelectsOneButtonOrNone) {
    auto* group = new DesktopRadioGroup(window, QStringLiteral("rgDays"));
    group->SetBounds(10, 10, 131, 90);
    for (const char* caption : {"30 Days", "60 Days", "90 Days"})
        group->AddItem(QString::fromLatin1(caption));
    // A button made outside the group can be added and goes after the three captioned items, at
    // index 3.
    auto* made = new DesktopRadioButton(QStringLiteral("1 year"));
    group->Add(made);
    EXPECT_EQ(group->Count(), 4);
    EXPECT_EQ(group->ItemAt(3), made);
    EXPECT_EQ(group->SelectedIndex(), -1);
    QList<DesktopRadioButton*> events;
    group->SelectionChanged = [&](DesktopRadioButton* b) { events << b; };
    // Selecting in code raises SelectionChanged, as the first recorded event shows.
    group->SetSelectedIndex(0);
    show();

    QTest::mouseClick(group->ItemAt(2)->widget(), Qt::LeftButton);
    EXPECT_EQ(group->SelectedIndex(), 2);
    EXPECT_EQ(group->SelectedItem()->Caption(), QStringLiteral("90 Days"));
    EXPECT_TRUE(group->ItemAt(2)->Value());
    EXPECT_FALSE(group->ItemAt(0)->widget()->isChecked());
    // Clicking the checked button again keeps it checked and raises no second event.
    QTest::mouseClick(group->ItemAt(2)->widget(), Qt::LeftButton); // the same again
    EXPECT_TRUE(group->ItemAt(2)->widget()->isChecked());

    // Index -1 unchecks every button and reports a null button.
    group->SetSelectedIndex(-1);
    for (int i = 0; i < group->Count(); ++i)
        EXPECT_FALSE(group->ItemAt(i)->widget()->isChecked());
    EXPECT_EQ(events, (QList<DesktopRadioButton*>{group->ItemAt(0), group->ItemAt(2), nullptr}));
    // With four buttons, index 4 is one past the end.
    EXPECT_THROW(group->SetSelectedIndex(4), OutOfBoundsException);

    // Removing the selected button leaves the group with no selection.
    group->SetSelectedIndex(3);
    group->RemoveAt(3);
    EXPECT_EQ(group->SelectedIndex(), -1);
    group->RemoveAll();
    EXPECT_EQ(group->Count(), 0);
}
