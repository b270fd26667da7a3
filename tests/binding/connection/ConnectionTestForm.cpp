/*
 * Builds a throwaway SQLite store of readings and a desktop window whose controls, result list and
 * editing button drive a table connection over it. TestStore creates the file in its own temporary
 * folder and adds triggers that make chosen writes abort. It hands out independent connections, so
 * a test can read the store or hold its write lock apart from the form. TestForm binds each
 * control to a column and gives the connection one of those connections; open() then binds the
 * controls and fills the list. press, clickRow and typeInto send simulated mouse and key events,
 * so the widgets' own event path runs.
 */
#include "ConnectionTestForm.h"

#include "platform/database/RowSet.h"
#include "platform/files/FolderItem.h"
#include "platform/ui/Segment.h"

#include <QTest>
#include <QWidget>

namespace conntest {

// m_path is built from m_dir in the initializer list, which works because m_dir is declared before
// m_path and is therefore constructed first.
TestStore::TestStore(int rows) : m_path(m_dir.path() + QStringLiteral("/Tidemark.sqlite")) {
    platform::SQLiteDatabase db{platform::FolderItem(m_path)};
    db.CreateDatabase();
    db.ExecuteSQL(QStringLiteral("CREATE TABLE Readings (ID INTEGER PRIMARY KEY, DateTime TEXT, Reading INTEGER, "
                                 "Meal TEXT, Medication TEXT, Activity TEXT, Illness TEXT, Stressed TEXT, "
                                 "RoutineChange TEXT)"));
    // The store refuses the reading 999 and deleting the reading 102, so tests can make a write fail.
    db.ExecuteSQL(QStringLiteral("CREATE TRIGGER RefuseInsert BEFORE INSERT ON Readings WHEN NEW.Reading = 999 "
                                 "BEGIN SELECT RAISE(ABORT, 'Reading 999 is refused'); END"));
    // Inserts and updates both need refusing, because a new row is saved by an insert and an
    // edited row by an update.
    db.ExecuteSQL(QStringLiteral("CREATE TRIGGER RefuseUpdate BEFORE UPDATE ON Readings WHEN NEW.Reading = 999 "
                                 "BEGIN SELECT RAISE(ABORT, 'Reading 999 is refused'); END"));
    // Reading 102 is always the second row inserted, so with two or more rows the second list row
    // cannot be deleted.
    db.ExecuteSQL(QStringLiteral("CREATE TRIGGER RefuseDelete BEFORE DELETE ON Readings WHEN OLD.Reading = 102 "
                                 "BEGIN SELECT RAISE(ABORT, 'Reading 102 stays'); END"));
    // For rows = 3 this gives IDs 1..3 with readings 101, 102, 103, meals Before, After, Before
    // (odd i gives Before) and medications "Med 1" to "Med 3"; with rows = 0 the table stays
    // empty.
    for (int i = 1; i <= rows; ++i)
        db.ExecuteSQL(QStringLiteral("INSERT INTO Readings (DateTime, Reading, Meal, Medication) VALUES (?, ?, ?, ?)"),
                      {QStringLiteral("2024-03-0%1 08:00:00").arg(i), 100 + i,
                       i % 2 ? QStringLiteral("Before") : QStringLiteral("After"), QStringLiteral("Med %1").arg(i)});
    // Closing ends this setup connection before the tests open their own.
    db.Close();
}

std::shared_ptr<platform::SQLiteDatabase> TestStore::open() const {
    auto db = std::make_shared<platform::SQLiteDatabase>(platform::FolderItem(m_path));
    // With a zero timeout a locked store is expected to make a statement fail at once rather than
    // wait, which canTakeWriteLock relies on.
    db->Timeout = 0;
    db->Connect();
    return db;
}

QStringList TestStore::contents() const {
    auto db = open();
    QStringList rows;
    // Ordering by ID keeps the list in insert order, so tests can compare against fixed lists such
    // as "101/Med 1", "102/Med 2".
    auto set = db->SelectSQL(QStringLiteral("SELECT Reading, Medication FROM Readings ORDER BY ID"));
    for (const platform::DatabaseRow& row : *set)
        rows << row.Column(QStringLiteral("Reading")).StringValue() + QLatin1Char('/') +
                    row.Column(QStringLiteral("Medication")).StringValue();
    return rows;
}

int TestStore::rowCount() const {
    // The count is read through contents(), so it also uses a fresh connection and sees only
    // committed rows.
    return int(contents().size());
}

bool TestStore::canTakeWriteLock() const {
    auto db = open();
    try {
        // BEGIN IMMEDIATE takes the write lock straight away and throws if another connection,
        // such as the form's open edit, holds it; the ROLLBACK that follows releases the lock
        // again, so the check leaves nothing held.
        db->ExecuteSQL(QStringLiteral("BEGIN IMMEDIATE"));
        db->ExecuteSQL(QStringLiteral("ROLLBACK"));
        return true;
    } catch (const platform::DatabaseException&) {
        return false;
    }
}

// The responder member is declared before m_scope, so it already exists when the scope takes it
// and answers every dialog for the whole life of the form.
TestForm::TestForm(const TestStore& store) : m_scope(std::make_unique<platform::ScopedResponder>(responder)) {
    // Every control below is created with window as its parent, and the destructor deletes only
    // the window.
    window = new platform::DesktopWindow();
    window->SetSize(700, 500);
    connection = new BindKit::TableConnection(window);
    connection->Table = QStringLiteral("Readings");

    dtpDate = new BindKit::DateTimePicker(window, QStringLiteral("dtpDate"));
    dtpDate->Column = QStringLiteral("DateTime");
    dtpDate->SetBounds(10, 10, 220, 26);
    // The tab order is date 0, meal 1, reading 2, medication 3, so the meal pop-up comes before
    // the reading field even though it is placed below it.
    dtpDate->SetTabIndex(0);

    numReading = new BindKit::NumberField(window, QStringLiteral("numReading"));
    numReading->Column = QStringLiteral("Reading");
    numReading->Mandatory = true;
    numReading->DisplayName = QStringLiteral("Reading");
    numReading->SetBounds(10, 40, 120, 24);
    numReading->SetTabIndex(2);

    popMeal = new BindKit::PopupMenu(window, QStringLiteral("popMeal"));
    popMeal->Column = QStringLiteral("Meal");
    popMeal->AddRows({QStringLiteral("Before"), QStringLiteral("After")});
    popMeal->SetBounds(10, 70, 120, 24);
    popMeal->SetTabIndex(1);

    txtMedication = new BindKit::TextField(window, QStringLiteral("txtMedication"));
    txtMedication->Column = QStringLiteral("Medication");
    txtMedication->SetBounds(10, 100, 200, 24);
    txtMedication->SetTabIndex(3);

    list = new BindKit::QueryRowsListBox(window, QStringLiteral("SearchResults"));
    list->SetColumnCount(2);
    list->Columns = QStringLiteral("Reading,Medication");
    list->SetBounds(250, 10, 400, 300);

    editing = new BindKit::EditingButton(window, QStringLiteral("EditingButton"));
    // Segments are added in the order Delete, New, Undo, Edit, but press and the segment queries
    // find a segment by its command through ButtonIndex, not by its position.
    editing->DeleteRow = editing->NewRow = editing->UndoRowChanges = editing->EditRow = true;
    for (const char* caption : {"Delete", "New", "Undo", "Edit"})
        editing->AddSegment(new platform::Segment(QString::fromLatin1(caption)));
    editing->SetBounds(10, 330, 320, 28);

    // The form gets its own connection, separate from the ones TestStore opens for its checks.
    connection->Connection = store.open();
}

TestForm::~TestForm() {
    // window is a QPointer, so data() is null if the window is already gone, and deleting null
    // does nothing.
    delete window.data();
}

void TestForm::open() {
    window->Show();
    connection->BindAllControls(window);
    // Binding comes before the rows are set, so the first row the list loads already reaches the
    // bound controls.
    list->SetQueryRows(connection->Connection->SelectSQL(QStringLiteral("SELECT * FROM Readings ORDER BY ID")));
}

void TestForm::press(const QString& command) {
    const int index = editing->ButtonIndex(command);
    QTest::mouseClick(editing->widget(), Qt::LeftButton, {}, editing->segmentRect(index).center());
}

void TestForm::clickRow(int row) {
    // Scrolling first makes the row visible, so that its cell rectangle lies inside the viewport
    // being clicked.
    list->ScrollToRow(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cellRect(row, 0).center());
}

void TestForm::typeInto(platform::DesktopUIControl* field, const QString& text) {
    QWidget* widget = field->widget();
    // Ctrl+A selects everything and Backspace clears it, so the typed text replaces the old text
    // rather than being added to it.
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_Backspace);
    QTest::keyClicks(widget, text);
}

bool TestForm::segmentEnabled(const QString& command) const {
    return editing->SegmentAt(editing->ButtonIndex(command))->Enabled();
}

QString TestForm::segmentCaption(const QString& command) const {
    return editing->SegmentAt(editing->ButtonIndex(command))->Caption();
}

} // namespace conntest
