/*
 * Follows a row through the form's life cycle. It covers entering and saving a new row, and
 * leaving an edited row through the unsaved-changes question. It also covers letter-case changes
 * and Undo, confirmed and cancelled deletes, a missing mandatory value, and saves refused by
 * SavingRow, by a trigger or by a failing delete. Each test builds a TestForm over a small
 * TestStore and drives it with clicks and keys. It then checks the store through a separate
 * connection, along with the list, the segment captions and states, and the dialogs the responder
 * recorded.
 */
#include "ConnectionTestForm.h"

#include "platform/core/System.h"
#include "platform/core/Values.h"
#include "platform/database/RowSet.h"

#include <gtest/gtest.h>

using namespace conntest;
using platform::MessageDialogButton;

namespace {
const QStringList kThreeRows = {"101/Med 1", "102/Med 2", "103/Med 3"};
}

TEST(RowLifeCycle, NewRowTypedAndDoneIsStoredListedAndSelected) {
    TestStore store(3);
    TestForm form(store);
    form.open();
    ASSERT_EQ(form.txtMedication->Text(), QStringLiteral("Med 1"));

    // New empties the controls and turns the Edit caption into Done. Focus goes to the reading
    // field, even though the date picker and meal pop-up come earlier in tab order.
    form.press("New");
    EXPECT_TRUE(form.connection->IsEnteringNewRow());
    EXPECT_TRUE(form.numReading->Text().isEmpty());
    EXPECT_TRUE(form.txtMedication->Text().isEmpty());
    EXPECT_EQ(form.segmentCaption("Edit"), QStringLiteral("Done"));
    EXPECT_FALSE(form.segmentEnabled("New"));
    EXPECT_FALSE(form.segmentEnabled("Delete"));
    EXPECT_TRUE(form.segmentEnabled("Undo"));
    EXPECT_TRUE(form.numReading->HasFocus());

    form.typeInto(form.numReading, "123");
    form.typeInto(form.txtMedication, "Insulin");
    form.press("Edit");

    EXPECT_EQ(store.contents(), kThreeRows + QStringList{"123/Insulin"});
    ASSERT_EQ(form.list->RowCount(), 4);
    // The saved row is added as list row 3 and selected, and its tag is 4, the new row's ID after
    // IDs 1 to 3.
    EXPECT_EQ(form.list->SelectedRowIndex(), 3);
    EXPECT_TRUE(platform::valuesEqual(form.list->RowTagAt(3), 4));
    EXPECT_EQ(form.list->CellTextAt(3, 0), QStringLiteral("123"));
    EXPECT_EQ(form.list->CellTextAt(3, 1), QStringLiteral("Insulin"));
    EXPECT_FALSE(form.connection->EditingRow());
    EXPECT_FALSE(form.connection->TransactionActive());
    EXPECT_EQ(form.segmentCaption("Edit"), QStringLiteral("Edit"));
    EXPECT_TRUE(form.segmentEnabled("New"));
    EXPECT_TRUE(form.txtMedication->ReadOnly());
    EXPECT_TRUE(form.responder.shown.isEmpty());
}

TEST(RowLifeCycle, UnsavedChangesQuestionContinueDropsTheEdit) {
    TestStore store(3);
    TestForm form(store);
    form.open();
    form.press("Edit");
    EXPECT_TRUE(form.connection->TransactionActive());
    // Undo stays disabled until a value differs from the loaded row.
    EXPECT_FALSE(form.segmentEnabled("Undo"));
    form.typeInto(form.txtMedication, "Changed");
    EXPECT_TRUE(form.segmentEnabled("Undo"));

    // The count is read before the click, so the check below shows that the question beeps exactly
    // once.
    const int beeps = platform::beepCount();
    form.responder.dialogAnswers.push_back(MessageDialogButton::Action);
    form.clickRow(2);

    ASSERT_EQ(form.responder.shown.size(), 1);
    const platform::MessageDialogRequest& dialog = form.responder.shown.first().dialog;
    EXPECT_EQ(dialog.icon, platform::MessageDialogIcon::Caution);
    EXPECT_EQ(dialog.title, QStringLiteral("Unsaved Changes"));
    EXPECT_EQ(dialog.message, QStringLiteral("You have unsaved changes."));
    EXPECT_EQ(dialog.explanation, QStringLiteral("If you continue, your changes will not be saved."));
    EXPECT_EQ(dialog.actionCaption, QStringLiteral("Continue"));
    EXPECT_EQ(dialog.cancelCaption, QStringLiteral("Cancel"));
    EXPECT_TRUE(dialog.cancelVisible);
    // Cancel is the default button, so pressing Return keeps the changes.
    EXPECT_TRUE(dialog.cancelIsDefault);
    EXPECT_EQ(platform::beepCount(), beeps + 1);

    // Continue drops the change and loads row 3.
    EXPECT_EQ(form.txtMedication->Text(), QStringLiteral("Med 3"));
    EXPECT_EQ(store.contents(), kThreeRows);
    EXPECT_FALSE(form.connection->EditingRow());
    EXPECT_FALSE(form.connection->TransactionActive());
    EXPECT_EQ(form.segmentCaption("Edit"), QStringLiteral("Edit"));
    EXPECT_TRUE(form.segmentEnabled("New"));
}

TEST(RowLifeCycle, UnsavedChangesQuestionCancelKeepsEditingTheRow) {
    TestStore store(3);
    TestForm form(store);
    form.open();
    form.press("Edit");
    form.typeInto(form.txtMedication, "Changed");
    form.responder.dialogAnswers.push_back(MessageDialogButton::Cancel);
    form.clickRow(2);

    EXPECT_EQ(form.responder.shown.size(), 1);
    // With Cancel the selection stays on row 0 and the click is undone.
    EXPECT_EQ(form.list->SelectedRowIndex(), 0);
    EXPECT_EQ(form.txtMedication->Text(), QStringLiteral("Changed"));
    EXPECT_TRUE(form.connection->EditingRow());

    // Done after the cancelled move saves the edit and refreshes list row 0 without asking again.
    form.press("Edit");
    EXPECT_EQ(store.contents(), QStringList({"101/Changed", "102/Med 2", "103/Med 3"}));
    EXPECT_EQ(form.list->CellTextAt(0, 1), QStringLiteral("Changed"));
    EXPECT_EQ(form.responder.shown.size(), 1);
}

TEST(RowLifeCycle, ChangeOfLetterCaseCountsAndUndoRestores) {
    TestStore store(2);
    TestForm form(store);
    form.open();
    form.press("Edit");
    // "med 1" differs from "Med 1" only in letter case, and it still counts as a change; typing
    // the stored text back disables Undo again.
    form.typeInto(form.txtMedication, "med 1");
    EXPECT_TRUE(form.segmentEnabled("Undo"));
    form.typeInto(form.txtMedication, "Med 1");
    EXPECT_FALSE(form.segmentEnabled("Undo"));
    form.typeInto(form.txtMedication, "Other");

    form.press("Undo");
    EXPECT_EQ(form.txtMedication->Text(), QStringLiteral("Med 1"));
    EXPECT_TRUE(form.txtMedication->ReadOnly());
    EXPECT_FALSE(form.connection->EditingRow());
    EXPECT_FALSE(form.connection->TransactionActive());
    EXPECT_EQ(form.segmentCaption("Edit"), QStringLiteral("Edit"));
    EXPECT_FALSE(form.segmentEnabled("Undo"));
    EXPECT_EQ(store.contents(), QStringList({"101/Med 1", "102/Med 2"}));
}

TEST(RowLifeCycle, DeleteAsksAndRemovesExactlyTheSelectedRow) {
    TestStore store(3);
    TestForm form(store);
    form.open();
    form.clickRow(2);
    ASSERT_EQ(form.txtMedication->Text(), QStringLiteral("Med 3"));

    // Cancel on the delete question must leave all three rows in place.
    form.responder.dialogAnswers.push_back(MessageDialogButton::Cancel);
    form.press("Delete");
    ASSERT_EQ(form.responder.shown.size(), 1);
    const platform::MessageDialogRequest& dialog = form.responder.shown.first().dialog;
    EXPECT_EQ(dialog.icon, platform::MessageDialogIcon::Caution);
    EXPECT_EQ(dialog.title, QStringLiteral("Delete Record"));
    EXPECT_EQ(dialog.message, QStringLiteral("Are you sure you want to delete this record?"));
    EXPECT_EQ(dialog.explanation, QStringLiteral("This action cannot be undone."));
    EXPECT_EQ(dialog.actionCaption, QStringLiteral("Delete"));
    EXPECT_EQ(dialog.cancelCaption, QStringLiteral("Cancel"));
    EXPECT_TRUE(dialog.cancelIsDefault);
    EXPECT_EQ(store.rowCount(), 3);

    form.responder.dialogAnswers.push_back(MessageDialogButton::Action);
    // After the delete no row is loaded, so the field, Delete and Edit are disabled while New
    // stays enabled.
    form.press("Delete");
    EXPECT_EQ(store.contents(), QStringList({"101/Med 1", "102/Med 2"}));
    EXPECT_EQ(form.list->RowCount(), 2);
    EXPECT_EQ(form.connection->CurrentRow(), nullptr);
    EXPECT_FALSE(form.txtMedication->Enabled());
    EXPECT_FALSE(form.segmentEnabled("Delete"));
    EXPECT_FALSE(form.segmentEnabled("Edit"));
    EXPECT_TRUE(form.segmentEnabled("New"));
}

TEST(RowLifeCycle, MissingMandatoryValueStopsTheSaveWithOneBeep) {
    TestStore store(1);
    TestForm form(store);
    form.open();
    form.press("New");
    // The reading is simply not typed: a new row starts with it empty.
    EXPECT_TRUE(form.numReading->Text().isEmpty());
    form.typeInto(form.txtMedication, "Insulin");
    // The count is read before Done so the check shows that the failed check beeps exactly once.
    const int beeps = platform::beepCount();
    form.press("Edit");

    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(form.responder.messageBoxTexts(), QStringList({"To continue Reading must have a value."}));
    EXPECT_EQ(store.contents(), QStringList({"101/Med 1"}));
    // The stopped save keeps the new entry open for the missing value.
    EXPECT_TRUE(form.connection->IsEnteringNewRow());
    EXPECT_FALSE(form.txtMedication->ReadOnly());
}

// After a refused or failed save nothing of it stays in the store and no lock is held, while
// the form keeps the typed values so Done can be pressed again or Undo discard them.
TEST(RowLifeCycle, RefusedSaveOfAnEditRollsBackAndKeepsEditing) {
    TestStore store(2);
    TestForm form(store);
    bool allow = false;
    // The handler's own write runs in the save's transaction, so refusing must roll it back
    // together with the edit.
    form.connection->SavingRow = [&](platform::RowSet* row) {
        EXPECT_NE(row, nullptr);
        // A handler that writes before it refuses: that write must not survive either.
        form.connection->Connection->ExecuteSQL(
            QStringLiteral("UPDATE Readings SET Medication = 'audit' WHERE ID = 2"));
        return allow;
    };
    form.open();
    form.press("Edit");
    form.typeInto(form.txtMedication, "Changed");
    form.press("Edit");

    // The refusal must leave no lock and no write behind, not even the handler's "audit".
    EXPECT_TRUE(store.canTakeWriteLock());
    EXPECT_EQ(store.contents(), QStringList({"101/Med 1", "102/Med 2"}));
    EXPECT_TRUE(form.connection->EditingRow());
    EXPECT_FALSE(form.txtMedication->ReadOnly());
    EXPECT_EQ(form.txtMedication->Text(), QStringLiteral("Changed"));
    EXPECT_EQ(form.segmentCaption("Edit"), QStringLiteral("Done"));
    EXPECT_TRUE(form.segmentEnabled("Undo"));

    allow = true;
    form.press("Edit");
    // Once the save is allowed, the edit and the handler's write to row 2 are both kept.
    EXPECT_EQ(store.contents(), QStringList({"101/Changed", "102/audit"}));
    EXPECT_FALSE(form.connection->EditingRow());
    EXPECT_FALSE(form.connection->TransactionActive());
}

TEST(RowLifeCycle, RefusedSaveOfANewRowKeepsTheEntry) {
    TestStore store(1);
    TestForm form(store);
    // The pointer starts at a non-null value, so the null seen afterwards shows that the handler
    // was called and was given no row for a new entry.
    platform::RowSet* given = reinterpret_cast<platform::RowSet*>(1);
    form.connection->SavingRow = [&](platform::RowSet* row) {
        given = row;
        return false;
    };
    form.open();
    form.press("New");
    form.typeInto(form.numReading, "140");
    form.press("Edit");

    EXPECT_EQ(given, nullptr);
    EXPECT_TRUE(store.canTakeWriteLock());
    EXPECT_TRUE(form.connection->IsEnteringNewRow());
    EXPECT_EQ(form.numReading->Text(), QStringLiteral("140"));

    form.press("Undo");
    EXPECT_FALSE(form.connection->IsEnteringNewRow());
    EXPECT_FALSE(form.connection->EditingRow());
    EXPECT_EQ(store.contents(), QStringList({"101/Med 1"}));
}

TEST(RowLifeCycle, FailedUpdateRollsBackAndUndoDiscards) {
    TestStore store(2);
    TestForm form(store);
    form.open();
    form.press("Edit");
    // 999 trips the update trigger, so the save fails inside the database.
    form.typeInto(form.numReading, "999");
    form.press("Edit");

    ASSERT_EQ(form.responder.messageBoxTexts().size(), 1);
    // The expected message starts with "Error: " and carries the trigger's text.
    EXPECT_TRUE(form.responder.messageBoxTexts().first().startsWith(QStringLiteral("Error: ")));
    EXPECT_TRUE(form.responder.messageBoxTexts().first().contains(QStringLiteral("Reading 999 is refused")));
    EXPECT_TRUE(store.canTakeWriteLock());
    EXPECT_TRUE(form.connection->EditingRow());
    EXPECT_FALSE(form.numReading->ReadOnly());

    form.press("Undo");
    // Undo restores the stored reading 101.
    EXPECT_EQ(form.numReading->Text(), QStringLiteral("101"));
    EXPECT_FALSE(form.connection->TransactionActive());
    EXPECT_EQ(store.contents(), QStringList({"101/Med 1", "102/Med 2"}));
}

TEST(RowLifeCycle, FailedInsertRollsBackAndDoneCanBePressedAgain) {
    TestStore store(1);
    TestForm form(store);
    form.open();
    form.press("New");
    form.typeInto(form.numReading, "999");
    form.typeInto(form.txtMedication, "X");
    form.press("Edit");

    EXPECT_EQ(form.responder.messageBoxTexts().size(), 1);
    EXPECT_TRUE(store.canTakeWriteLock());
    EXPECT_TRUE(form.connection->IsEnteringNewRow());
    // The failed insert adds nothing to the list.
    EXPECT_EQ(form.list->RowCount(), 1);

    // Changing the value and pressing Done again saves the entry, which is then listed and
    // selected as row 1.
    form.typeInto(form.numReading, "150");
    form.press("Edit");
    EXPECT_EQ(store.contents(), QStringList({"101/Med 1", "150/X"}));
    EXPECT_EQ(form.list->RowCount(), 2);
    EXPECT_EQ(form.list->SelectedRowIndex(), 1);
}

TEST(RowLifeCycle, FailedDeleteReportsThroughErrorEvent) {
    TestStore store(2);
    TestForm form(store);
    form.open();
    form.clickRow(1); // reading 102, which the store keeps

    form.responder.dialogAnswers.push_back(MessageDialogButton::Action);
    int beeps = platform::beepCount();
    // The delete trigger keeps reading 102, so the confirmed delete fails inside the database.
    form.press("Delete");
    EXPECT_EQ(platform::beepCount(), beeps + 2); // the question, then the failure
    EXPECT_EQ(form.responder.messageBoxTexts(),
              QStringList({"Error: The selected row could not be removed. Table: Readings"}));
    EXPECT_EQ(form.list->RowCount(), 2);
    EXPECT_EQ(form.txtMedication->Text(), QStringLiteral("Med 2"));

    QList<int> codes;
    // The handler records each code it is given and returns an empty string; with this handler
    // set, the test expects no error message box.
    form.connection->Error = [&](int code) {
        codes << code;
        return QString();
    };
    form.responder.clear();
    form.responder.dialogAnswers.push_back(MessageDialogButton::Action);
    beeps = platform::beepCount();
    form.press("Delete");
    EXPECT_EQ(codes, QList<int>({5}));
    EXPECT_EQ(platform::beepCount(), beeps + 1); // only the question's
    EXPECT_TRUE(form.responder.messageBoxTexts().isEmpty());
    // Both rows are still in the store after the second failed delete.
    EXPECT_EQ(store.rowCount(), 2);
}
