/*
 * Tests how a TableConnection binds the controls of a window: the columns it registers, the
 * control that gets first focus, how it finds editing-button segments and toolbar items, and how
 * its deferred opening fills the list and loads the first row. TestForm and TestStore supply a
 * window with bound controls, segments, a scripted responder and a store of numbered rows. Most
 * tests show the window and then wait for the Opening callback, which arrives from the event loop.
 * The last tests check that a new row entered before that opening survives it, and that an
 * untouched new row can be left without a question.
 */
#include "ConnectionTestForm.h"

#include "binding/commands/EditToolbarButton.h"
#include "binding/commands/SearchField.h"
#include "binding/commands/Toolbar.h"
#include "binding/commands/UndoToolbarButton.h"
#include "binding/controls/CheckBox.h"
#include "binding/controls/TextArea.h"
#include "platform/database/DatabaseException.h"
#include "platform/ui/Segment.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace conntest;

namespace {
// Collects the Column of each bound entry in registration order, so the tests can spot a control
// registered twice.
QStringList boundColumns(const BindKit::TableConnection& connection) {
    QStringList columns;
    for (const BindKit::BoundControlEntry& entry : connection.BoundControls())
        columns << entry.Column;
    return columns;
}

// A search field on the form that lists every row when the connection's deferred opening
// comes.
BindKit::SearchField* addSearchShowingAllRows(TestForm& form) {
    auto* search = new BindKit::SearchField(form.window, QStringLiteral("SearchReadings"));
    // Makes the opening fill the list with every row instead of waiting for a search.
    search->ShowAllRowsByDefault = true;
    search->SetBounds(250, 320, 200, 24);
    return search;
}
} // namespace

TEST(Binding, BindingTwiceRegistersEachControlOnceAndOpensOnce) {
    TestStore store(2);
    TestForm form(store);
    int openings = 0;
    form.connection->Opening = [&] { ++openings; };
    form.window->Show();

    // Binding twice must not register any control again; the deferred opening binds once more
    // later and must add nothing either.
    form.connection->BindAllControls(form.window);
    form.connection->BindAllControls(form.window);

    EXPECT_EQ(boundColumns(*form.connection), QStringList({"datetime", "reading", "meal", "medication"}));
    EXPECT_EQ(form.numReading->Connector, form.connection);
    EXPECT_EQ(form.connection->FirstControlInTabOrder(), form.numReading); // tab 2; the pop-up's 1 does not count
    EXPECT_EQ(form.connection->BoundQueryRowsListBox(), form.list);
    // The form's Edit segment is expected at position 3.
    EXPECT_EQ(form.connection->EditButton().segmentIndex(), 3);

    // Waits up to 5000 ms for the deferred opening.
    ASSERT_TRUE(QTest::qWaitFor([&] { return openings > 0; }, 5000));
    // Extra event processing gives a second opening time to arrive, so the count of 1 means
    // something.
    QCoreApplication::processEvents();
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(form.connection->BoundControls().size(), 4); // the opening bound again and added nothing
}

TEST(Binding, EmptyTableIsRefusedBeforeAnythingIsBound) {
    platform::DesktopWindow window;
    auto* connection = new BindKit::TableConnection(&window);
    auto* field = new BindKit::TextField(&window, QStringLiteral("txtMedication"));
    // No Table is set, so BindAllControls throws before binding anything: nothing is registered
    // and the field keeps a null Connector.
    try {
        connection->BindAllControls(&window);
        FAIL() << "no exception";
    } catch (const platform::DatabaseException& error) {
        EXPECT_EQ(error.Message,
                  QStringLiteral("The Table property for an instance of BindKit.Connector cannot be nil."));
    }
    EXPECT_TRUE(connection->BoundControls().isEmpty());
    EXPECT_EQ(field->Connector, nullptr);
}

TEST(Binding, FocusGoesToFirstTextControlInTabOrder) {
    platform::DesktopWindow window;
    auto* connection = new BindKit::TableConnection(&window);
    connection->Table = QStringLiteral("Readings");
    // Tab index 0, yet a check box is not a text control, so it is passed over.
    auto* check = new BindKit::CheckBox(&window, QStringLiteral("chkIll"));
    check->SetTabIndex(0);
    auto* a = new BindKit::TextField(&window, QStringLiteral("txtA"));
    a->SetTabIndex(19);
    auto* b = new BindKit::TextArea(&window, QStringLiteral("txtB"));
    // b and c share tab 17; the text area b, made before c, is expected to win the tie.
    b->SetTabIndex(17);
    auto* c = new BindKit::TextField(&window, QStringLiteral("txtC"));
    c->SetTabIndex(17);
    connection->BindAllControls(&window);
    EXPECT_EQ(connection->FirstControlInTabOrder(), b);

    platform::DesktopWindow other;
    auto* second = new BindKit::TableConnection(&other);
    second->Table = QStringLiteral("Readings");
    (new BindKit::TextField(&other, QStringLiteral("txtFar")))->SetTabIndex(100000);
    second->BindAllControls(&other);
    EXPECT_EQ(second->FirstControlInTabOrder(), nullptr);
}

TEST(Binding, EditingButtonSegmentsAreFoundByPosition) {
    platform::DesktopWindow window;
    auto* connection = new BindKit::TableConnection(&window);
    connection->Table = QStringLiteral("Readings");
    auto* button = new BindKit::EditingButton(&window, QStringLiteral("EditingButton"));
    // Both flags on and two segments: New is found at position 0 and Edit at 1, while Delete and
    // Undo have no segment and report isNone.
    button->NewRow = button->EditRow = true;
    button->AddSegment(new platform::Segment(QStringLiteral("New")));
    button->AddSegment(new platform::Segment(QStringLiteral("Edit")));
    connection->BindAllControls(&window);
    EXPECT_EQ(connection->NewButton().segmentIndex(), 0);
    EXPECT_EQ(connection->EditButton().segmentIndex(), 1);
    EXPECT_TRUE(connection->DeleteButton().isNone());
    EXPECT_TRUE(connection->UndoButton().isNone());
}

// The toolbar makes its items from the event loop, after a window may already have bound it;
// the connection then takes the items and gives them the state of the moment.
TEST(Binding, ToolbarItemsMadeAfterBindingFollowTheConnection) {
    TestStore store(2);
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scope(responder);
    platform::DesktopWindow window;
    auto* connection = new BindKit::TableConnection(&window);
    connection->Table = QStringLiteral("Readings");
    connection->Connection = store.open();
    auto* field = new BindKit::TextField(&window, QStringLiteral("txtMedication"));
    field->Column = QStringLiteral("Medication");
    auto* toolbar = new BindKit::Toolbar(&window, QStringLiteral("Toolbar"));
    toolbar->NewButton = toolbar->EditButton = toolbar->UndoButton = toolbar->DeleteButton = true;

    // The toolbar has no items yet, so the connection records the toolbar but has no Edit button
    // to hold.
    connection->BindAllControls(&window);
    EXPECT_EQ(connection->BoundToolbar(), toolbar);
    EXPECT_TRUE(connection->EditButton().isNone());

    ASSERT_TRUE(QTest::qWaitFor([&] { return toolbar->itemsAdded(); }, 5000));
    auto* edit = dynamic_cast<BindKit::EditToolbarButton*>(connection->EditButton().asToolbarButton());
    auto* undo = dynamic_cast<BindKit::UndoToolbarButton*>(connection->UndoButton().asToolbarButton());
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(undo, nullptr);
    EXPECT_FALSE(undo->Enabled());
    EXPECT_FALSE(edit->Enabled()); // nothing loaded yet

    // NewRow switches Edit to Done and enables both buttons; UndoRowChanges puts them back.
    connection->NewRow();
    EXPECT_EQ(edit->Caption(), QStringLiteral("Done"));
    EXPECT_TRUE(edit->Enabled());
    EXPECT_TRUE(undo->Enabled());
    connection->UndoRowChanges();
    EXPECT_EQ(edit->Caption(), QStringLiteral("Edit"));
    EXPECT_FALSE(undo->Enabled());
}

TEST(Binding, DeferredOpeningListsEveryRowAndLoadsTheFirst) {
    TestStore store(3);
    TestForm form(store);
    BindKit::SearchField* search = addSearchShowingAllRows(form);
    int openings = 0;
    int rowsWhenOpened = -1;
    // Records how many rows the list holds at the moment Opening fires.
    form.connection->Opening = [&] {
        ++openings;
        rowsWhenOpened = form.list->RowCount();
    };
    form.window->Show();

    ASSERT_TRUE(QTest::qWaitFor([&] { return openings > 0; }, 5000));
    // The list already holds all 3 rows when Opening runs.
    EXPECT_EQ(rowsWhenOpened, 3);
    EXPECT_EQ(form.connection->BoundSearchField(), search);
    EXPECT_FALSE(search->Hint().isEmpty());
    EXPECT_EQ(form.list->SelectedRowIndex(), 0);
    EXPECT_EQ(form.txtMedication->Text(), QStringLiteral("Med 1"));
    // The first row loads read-only until Edit is pressed.
    EXPECT_TRUE(form.txtMedication->ReadOnly());
    EXPECT_TRUE(form.segmentEnabled("Edit"));
    EXPECT_FALSE(form.segmentEnabled("Undo"));
}

// New pressed as soon as the window shows, before the deferred opening has listed the rows:
// the list's first fill leaves the row being entered in the form and asks nothing.
TEST(Binding, ARowEnteredBeforeTheDeferredOpeningStaysInTheForm) {
    // Runs once with the new row left empty and once with 12 typed in; both must keep the row
    // through the opening.
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed into" : "untouched");
        TestStore store(3);
        TestForm form(store);
        addSearchShowingAllRows(form);
        int openings = 0;
        form.connection->Opening = [&] { ++openings; };
        form.window->Show();
        // Binding right after Show lets New be pressed before the event loop delivers the opening.
        form.connection->BindAllControls(form.window);
        form.press("New");
        if (typed)
            form.typeInto(form.numReading, "12");
        // If the opening already came, the case of a row entered before it would not be covered.
        ASSERT_EQ(openings, 0) << "the opening came before New";

        ASSERT_TRUE(QTest::qWaitFor([&] { return openings > 0; }, 5000));
        EXPECT_EQ(form.list->RowCount(), 3);
        EXPECT_TRUE(form.responder.shown.isEmpty());
        EXPECT_TRUE(form.connection->IsEnteringNewRow());
        EXPECT_EQ(form.segmentCaption("Edit"), QStringLiteral("Done"));
        EXPECT_FALSE(form.numReading->ReadOnly());
        EXPECT_EQ(form.txtMedication->Text(), QString());

        // The 3 is appended to any 12 already typed, so the saved reading is 123 in one case and 3
        // in the other.
        QTest::keyClicks(form.numReading->widget(), "3");
        form.typeInto(form.txtMedication, "Insulin");
        form.press("Edit");
        EXPECT_TRUE(form.responder.shown.isEmpty());
        ASSERT_FALSE(store.contents().isEmpty());
        // The store's last entry is expected as reading and medication joined by a slash.
        EXPECT_EQ(store.contents().last(), typed ? QStringLiteral("123/Insulin") : QStringLiteral("3/Insulin"));
    }
}

// A new row nobody has typed into has nothing to lose: leaving it asks nothing.
TEST(Binding, AnUntouchedNewRowIsLeftWithoutAQuestion) {
    TestStore store(3);
    TestForm form(store);
    form.open();
    form.press("New");
    // Clicking another row leaves the empty new row without a dialog and loads Med 2.
    form.clickRow(1);
    EXPECT_TRUE(form.responder.shown.isEmpty());
    EXPECT_FALSE(form.connection->IsEnteringNewRow());
    EXPECT_EQ(form.txtMedication->Text(), QStringLiteral("Med 2"));

    form.press("New");
    form.typeInto(form.txtMedication, "x");
    // Once something is typed, leaving asks once; Cancel keeps the new row and its text.
    form.responder.dialogAnswers.push_back(platform::MessageDialogButton::Cancel);
    form.clickRow(2);
    EXPECT_EQ(form.responder.shown.size(), 1);
    EXPECT_TRUE(form.connection->IsEnteringNewRow());
    EXPECT_EQ(form.txtMedication->Text(), QStringLiteral("x"));
}
