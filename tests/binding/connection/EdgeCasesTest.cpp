/*
 * Covers edge cases of the table connection: an edit with no loaded row, losing the list selection
 * mid-edit, and deleting the row being edited. It also covers a LoadingRow handler refusing a row,
 * saving a row that no list row carries, an editing button without an Edit segment, and text keys
 * containing quotes in a quoted key column. Most tests use TestForm over a small TestStore; the
 * last two build their window by hand to vary the button or the table. Results are checked through
 * the connection's flags, the controls and a separate connection to the store.
 */
#include "ConnectionTestForm.h"

#include "platform/core/Values.h"
#include "platform/database/RowSet.h"
#include "platform/ui/Segment.h"

#include <gtest/gtest.h>

using namespace conntest;
using platform::MessageDialogButton;

TEST(RowEdgeCases, EditWithNoLoadedRowStartsNothing) {
    TestStore store(0);
    TestForm form(store);
    form.open();
    // With an empty store open() has no first row to load, so nothing is current.
    EXPECT_EQ(form.connection->CurrentRow(), nullptr);

    form.connection->EditRow();
    EXPECT_FALSE(form.connection->EditingRow());
    EXPECT_FALSE(form.connection->TransactionActive());

    // After an entry is discarded the Done caption may linger on an enabled command.
    form.connection->NewRow();
    form.connection->UndoRowChanges();
    // No row is loaded after the discarded entry either, so Edit must still start neither an edit
    // nor a transaction.
    form.connection->EditRow();
    EXPECT_FALSE(form.connection->EditingRow());
    EXPECT_FALSE(form.connection->TransactionActive());
    // None of these calls may raise a question or an error dialog.
    EXPECT_TRUE(form.responder.shown.isEmpty());
}

TEST(RowEdgeCases, LosingTheSelectionEndsAnEdit) {
    TestStore store(2);
    TestForm form(store);
    form.open();
    form.press("Edit");
    ASSERT_TRUE(form.connection->TransactionActive());

    // An index of -1 clears the selection; the test expects the open transaction to end and its
    // write lock to be released.
    form.list->SetSelectedRowIndex(-1);
    EXPECT_FALSE(form.connection->TransactionActive());
    EXPECT_FALSE(form.connection->EditingRow());
    EXPECT_FALSE(form.txtMedication->Enabled());
    EXPECT_TRUE(form.segmentEnabled("New"));
    EXPECT_TRUE(store.canTakeWriteLock());
}

TEST(RowEdgeCases, DeletingTheEditedRowLasts) {
    TestStore store(3);
    TestForm form(store);
    form.open();
    form.press("Edit");
    form.typeInto(form.txtMedication, "Changed");
    // The answer is queued before the press, because the delete question is shown and answered
    // during the click itself.
    form.responder.dialogAnswers.push_back(MessageDialogButton::Action);
    form.press("Delete");

    EXPECT_FALSE(form.connection->TransactionActive());
    EXPECT_FALSE(form.connection->EditingRow());
    EXPECT_EQ(form.list->SelectedRowCount(), 0);
    // Row 0 now holds reading 102, since 101 is gone, and the edit typed into 101 was never saved.
    form.clickRow(0);
    EXPECT_EQ(store.contents(), QStringList({"102/Med 2", "103/Med 3"}));
    EXPECT_EQ(form.txtMedication->Text(), QStringLiteral("Med 2"));
}

TEST(RowEdgeCases, RefusedLoadKeepsTheShownRowAndEndsTheEdit) {
    TestStore store(3);
    TestForm form(store);
    // The handler returns false only for ID 3, so loading the third row is refused while rows 1
    // and 2 load normally.
    form.connection->LoadingRow = [](platform::RowSet* row) {
        return row->Column(QStringLiteral("ID")).IntegerValue() != 3;
    };
    form.open();
    form.press("Edit");
    form.clickRow(2); // nothing changed, so no question; the window refuses row 3

    EXPECT_FALSE(form.connection->TransactionActive());
    EXPECT_FALSE(form.connection->EditingRow());
    // The controls keep showing row 1, the last row that was accepted.
    EXPECT_EQ(form.txtMedication->Text(), QStringLiteral("Med 1"));
    EXPECT_TRUE(form.txtMedication->ReadOnly());

    // A later edit changes the row the controls show, not the refused one.
    form.press("Edit");
    form.typeInto(form.txtMedication, "Changed");
    // The second press finds the Done caption and saves the edit.
    form.press("Edit");
    EXPECT_EQ(store.contents(), QStringList({"101/Changed", "102/Med 2", "103/Med 3"}));
    EXPECT_TRUE(form.responder.messageBoxTexts().isEmpty());
}

TEST(RowEdgeCases, SavedRowThatNoListRowCarriesLeavesTheListAlone) {
    TestStore store(3);
    TestForm form(store);
    form.open();
    form.press("Edit");
    form.typeInto(form.txtMedication, "Changed");
    // Tag 999 matches no ID, so after the save no list row is found to refresh; row 0 keeps "Med
    // 1" while the current row holds the saved value.
    form.list->SetRowTagAt(0, 999);
    form.press("Edit");

    EXPECT_EQ(store.contents(), QStringList({"101/Changed", "102/Med 2", "103/Med 3"}));
    EXPECT_EQ(form.list->CellTextAt(0, 1), QStringLiteral("Med 1"));
    EXPECT_EQ(form.list->CellTextAt(1, 1), QStringLiteral("Med 2"));
    EXPECT_EQ(form.list->CellTextAt(2, 1), QStringLiteral("Med 3"));
    ASSERT_NE(form.connection->CurrentRow(), nullptr);
    EXPECT_EQ(form.connection->CurrentRow()->Column(QStringLiteral("Medication")).StringValue(),
              QStringLiteral("Changed"));
}

// Builds a button that has only New and Undo segments, to check that a new-row entry works when no
// segment can show Done.
TEST(RowEdgeCases, EditingButtonWithoutEditSegment) {
    TestStore store(1);
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scope(responder);
    platform::DesktopWindow window;
    auto* connection = new BindKit::TableConnection(&window);
    connection->Table = QStringLiteral("Readings");
    connection->Connection = store.open();
    auto* field = new BindKit::TextField(&window, QStringLiteral("txtMedication"));
    field->Column = QStringLiteral("Medication");
    auto* button = new BindKit::EditingButton(&window, QStringLiteral("EditingButton"));
    button->NewRow = button->UndoRowChanges = true;
    button->AddSegment(new platform::Segment(QStringLiteral("New")));
    button->AddSegment(new platform::Segment(QStringLiteral("Undo")));
    connection->BindAllControls(&window);

    connection->NewRow();
    EXPECT_TRUE(connection->IsEnteringNewRow());
    // Neither caption changes, because no Edit segment exists that could turn into Done.
    EXPECT_EQ(button->SegmentAt(0)->Caption(), QStringLiteral("New"));
    EXPECT_EQ(button->SegmentAt(1)->Caption(), QStringLiteral("Undo"));
    connection->UndoRowChanges();
    EXPECT_FALSE(connection->IsEnteringNewRow());
}

// Keys reach the database as bound values, so a text key with quotes finds its own row only;
// a key column whose name is no plain identifier is quoted in the statements.
TEST(RowEdgeCases, TextKeysAreBoundAsValues) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/codes.sqlite");
    {
        platform::SQLiteDatabase db{platform::FolderItem(path)};
        db.CreateDatabase();
        // The key column's name contains a space, so the statements must quote it to reach the
        // column.
        db.ExecuteSQL(QStringLiteral("CREATE TABLE Codes (\"Code Id\" TEXT PRIMARY KEY, Name TEXT)"));
        // Keys are bound as parameters here as well, so each quote is stored as it is; every name
        // is "name of " followed by its key.
        for (const QString& code : {QStringLiteral("O'Brien"), QStringLiteral("x' OR '1'='1"), QStringLiteral("z")})
            db.ExecuteSQL(QStringLiteral("INSERT INTO Codes VALUES (?, ?)"), {code, QStringLiteral("name of ") + code});
    }
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scope(responder);
    platform::DesktopWindow window;
    auto* connection = new BindKit::TableConnection(&window);
    connection->Table = QStringLiteral("Codes");
    auto db = std::make_shared<platform::SQLiteDatabase>(platform::FolderItem(path));
    db->Connect();
    connection->Connection = db;
    auto* name = new BindKit::TextField(&window, QStringLiteral("txtName"));
    name->Column = QStringLiteral("Name");
    auto* list = new BindKit::QueryRowsListBox(&window, QStringLiteral("lstCodes"));
    list->SetColumnCount(1);
    list->SetColumnTagAt(0, QStringLiteral("name"));
    window.Show();
    connection->BindAllControls(&window);
    // By binary ordering the keys sort as O'Brien, x' OR '1'='1, z, so list row 1 is the key that
    // looks like a condition.
    list->SetQueryRows(db->SelectSQL(QStringLiteral("SELECT * FROM Codes ORDER BY \"Code Id\"")));

    // Edit and undo the row keyed O'Brien: it is read again by its key.
    ASSERT_EQ(name->Text(), QStringLiteral("name of O'Brien"));
    connection->EditRow();
    name->SetText(QStringLiteral("edited"));
    // Undo restores the stored name, which needs the row to be found again by its key, O'Brien.
    connection->UndoRowChanges();
    EXPECT_EQ(name->Text(), QStringLiteral("name of O'Brien"));

    // Save it: the row is re-read by its key after the update.
    connection->EditRow();
    name->SetText(QStringLiteral("saved"));
    // The second EditRow saves the change and then reads the row again by its key.
    connection->EditRow();
    EXPECT_EQ(name->Text(), QStringLiteral("saved"));

    // Delete the row whose key looks like a condition: the other rows stay.
    list->SetSelectedRowIndex(1);
    ASSERT_EQ(name->Text(), QStringLiteral("name of x' OR '1'='1"));
    responder.dialogAnswers.push_back(MessageDialogButton::Action);
    // A null argument still shows the delete question, and the queued Action confirms it.
    connection->ConfirmDeleteRow(nullptr);
    QStringList left;
    const auto rows = db->SelectSQL(QStringLiteral("SELECT \"Code Id\", Name FROM Codes ORDER BY \"Code Id\""));
    for (const platform::DatabaseRow& row : *rows)
        left << row.Column(QStringLiteral("Code Id")).StringValue() + QLatin1Char('=') +
                    row.Column(QStringLiteral("Name")).StringValue();
    // Only the selected row is gone; O'Brien keeps its saved name and z is untouched.
    EXPECT_EQ(left, QStringList({"O'Brien=saved", "z=name of z"}));
    EXPECT_TRUE(responder.messageBoxTexts().isEmpty());
}
