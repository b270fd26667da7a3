// After a save that failed or was refused, the typed changes are still changes: leaving the row
// asks the unsaved-changes question, Undo restores what the store holds and Done saves. And a
// save writes only the columns the user changed.
#include "ConnectionTestForm.h"

#include "platform/database/RowSet.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace conntest;
using platform::MessageDialogButton;

namespace {

// Four ways a press of Done fails. Another connection can hold the write lock, or the SavingRow
// handler can return false. The update trigger can refuse reading 999 on an edit, or the insert
// trigger can refuse it on a new row.
enum class Failure { WriteLockHeld, SavingRowRefuses, UpdateRefused, InsertRefused };

// name is used both when gtest prints a case and as the suffix of each instance's test name.
struct FailedSaveCase {
    const char* name;
    Failure failure;
};

// Without this overload gtest would print the case as raw bytes in failure messages.
void PrintTo(const FailedSaveCase& c, std::ostream* out) {
    *out << c.name;
}

class FailedSave : public ::testing::TestWithParam<FailedSaveCase> {
protected:
    // store is declared before form, so it exists when the form's constructor opens a connection
    // to it.
    FailedSave() : store(3), form(store) {}

    // Starts an edit (or a new row), types, and presses Done in a way that fails.
    void typeAndFailTheSave() {
        const Failure failure = GetParam().failure;
        // The handler reads allowSave through this, so a test can let a later save through by
        // setting that flag.
        if (failure == Failure::SavingRowRefuses)
            form.connection->SavingRow = [this](platform::RowSet*) { return allowSave; };
        form.open();
        // Only the insert case works on a new row; every other case edits the first row, reading
        // 101.
        form.press(failure == Failure::InsertRefused ? "New" : "Edit");
        const bool refusedValue = failure == Failure::UpdateRefused || failure == Failure::InsertRefused;
        // 999 trips the triggers in the two refused cases; 150 is a value the store accepts.
        form.typeInto(form.numReading, refusedValue ? "999" : "150");
        form.typeInto(form.txtMedication, "Changed");
        if (failure == Failure::WriteLockHeld) {
            // The lock is taken after typing and before Done, so only the save meets it; it is
            // released right after the save so that later steps run unhindered.
            locker = store.open();
            locker->ExecuteSQL(QStringLiteral("BEGIN IMMEDIATE"));
        }
        form.press("Edit");
        if (locker) {
            locker->ExecuteSQL(QStringLiteral("ROLLBACK"));
            locker.reset();
        }
        // Every failure must leave the form editing, keep the typed text and leave the store as it
        // was.
        ASSERT_TRUE(form.connection->EditingRow());
        ASSERT_EQ(form.txtMedication->Text(), QStringLiteral("Changed"));
        ASSERT_EQ(store.contents(), kStored);
        // Clearing the responder means the tests count only the dialogs their own steps cause.
        form.responder.clear();
    }

    bool entersNewRow() const { return GetParam().failure == Failure::InsertRefused; }

    const QStringList kStored = {"101/Med 1", "102/Med 2", "103/Med 3"};
    TestStore store;
    TestForm form;
    std::shared_ptr<platform::SQLiteDatabase> locker;
    bool allowSave = false;
};

TEST_P(FailedSave, LeavingTheRowAsksAndCancelReturnsToTheTypedText) {
    typeAndFailTheSave();
    if (!entersNewRow()) {
        // The loaded row still holds what the store holds.
        ASSERT_NE(form.connection->CurrentRow(), nullptr);
        EXPECT_EQ(form.connection->CurrentRow()->Column(QStringLiteral("Medication")).StringValue(),
                  QStringLiteral("Med 1"));
    }

    // Cancel on the unsaved-changes question must keep the edit and the typed text.
    form.responder.dialogAnswers.push_back(MessageDialogButton::Cancel);
    form.clickRow(1);
    ASSERT_EQ(form.responder.shown.size(), 1);
    EXPECT_EQ(form.responder.shown.first().dialog.message, QStringLiteral("You have unsaved changes."));
    EXPECT_TRUE(form.connection->EditingRow());
    EXPECT_EQ(form.txtMedication->Text(), QStringLiteral("Changed"));
    EXPECT_FALSE(form.txtMedication->ReadOnly());

    form.responder.clear();
    // This time Action continues: the changes are dropped and row 2 is loaded.
    form.responder.dialogAnswers.push_back(MessageDialogButton::Action);
    form.clickRow(1);
    EXPECT_EQ(form.responder.shown.size(), 1);
    EXPECT_EQ(form.txtMedication->Text(), QStringLiteral("Med 2"));
    EXPECT_FALSE(form.connection->EditingRow());
    EXPECT_FALSE(form.connection->TransactionActive());
    EXPECT_EQ(store.contents(), kStored);
    // The dropped edit must leave the store unchanged and hold no lock.
    EXPECT_TRUE(store.canTakeWriteLock());
}

TEST_P(FailedSave, UndoRestoresTheStoredValuesAndDoneStillSaves) {
    typeAndFailTheSave();
    form.press("Undo");
    EXPECT_TRUE(form.responder.shown.isEmpty());
    EXPECT_FALSE(form.connection->EditingRow());
    EXPECT_FALSE(form.connection->TransactionActive());
    // Undoing a new entry leaves the field empty, while undoing an edit restores the stored "Med
    // 1".
    EXPECT_EQ(form.txtMedication->Text(), entersNewRow() ? QString() : QStringLiteral("Med 1"));

    // Once more, and this time the cause is gone before Done.
    form.responder.clear();
    // The cause of the failure is gone now: no locker is taken, 150 passes the triggers and
    // allowSave is true.
    form.press(entersNewRow() ? "New" : "Edit");
    form.typeInto(form.numReading, "150");
    form.typeInto(form.txtMedication, "Changed");
    allowSave = true;
    form.press("Edit");
    EXPECT_TRUE(form.responder.shown.isEmpty());
    EXPECT_FALSE(form.connection->EditingRow());
    // A new row is added after the three stored rows; an edit replaces row 1 and leaves the others
    // alone.
    EXPECT_EQ(store.contents(), entersNewRow() ? kStored + QStringList{"150/Changed"}
                                               : QStringList({"150/Changed", "102/Med 2", "103/Med 3"}));
}

// The name generator gives each instance its case name, for example
// FailedSave/Ways.LeavingTheRowAsks...WriteLockHeld.
INSTANTIATE_TEST_SUITE_P(Ways, FailedSave,
                         ::testing::Values(FailedSaveCase{"WriteLockHeld", Failure::WriteLockHeld},
                                           FailedSaveCase{"SavingRowRefuses", Failure::SavingRowRefuses},
                                           FailedSaveCase{"UpdateRefused", Failure::UpdateRefused},
                                           FailedSaveCase{"InsertRefused", Failure::InsertRefused}),
                         [](const ::testing::TestParamInfo<FailedSaveCase>& info) { return info.param.name; });

// A reading another program stored as text: an untouched reading is not saved as 0.
TEST(SavedColumns, AStoredNonNumberSurvivesAnEditThatDidNotTouchIt) {
    for (const bool mandatory : {false, true}) {
        SCOPED_TRACE(mandatory ? "mandatory" : "optional");
        TestStore store(2);
        // The column has INTEGER affinity, but SQLite stores 'abc' as text because it does not
        // read as a number.
        store.open()->ExecuteSQL(QStringLiteral("UPDATE Readings SET Reading = 'abc' WHERE ID = 1"));
        TestForm form(store);
        form.numReading->Mandatory = mandatory;
        form.open();
        ASSERT_EQ(form.numReading->Text(), QStringLiteral("abc"));

        form.press("Edit");
        form.typeInto(form.txtMedication, "Changed");
        form.press("Edit");
        if (mandatory) {
            // Text that does not read as a number is no value.
            EXPECT_EQ(form.responder.messageBoxTexts(), QStringList({"To continue Reading must have a value."}));
            EXPECT_TRUE(form.connection->EditingRow());
            EXPECT_EQ(store.contents(), QStringList({"abc/Med 1", "102/Med 2"}));
        } else {
            EXPECT_TRUE(form.responder.messageBoxTexts().isEmpty());
            EXPECT_FALSE(form.connection->EditingRow());
            EXPECT_EQ(store.contents(), QStringList({"abc/Changed", "102/Med 2"}));
        }
    }
}

} // namespace
