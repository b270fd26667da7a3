// A table connection's whole cycle on each kind of database: a new row entered and saved, an
// edit saved, an edit undone and the row deleted, through the bound controls and the result
// list, as on the reading store.
#include "ServerSettings.h"

#include "binding/commands/QueryRowsListBox.h"
#include "binding/connection/TableConnection.h"
#include "binding/controls/NumberField.h"
#include "binding/controls/TextField.h"
#include "platform/core/Values.h"
#include "platform/database/MySQLCommunityServer.h"
#include "platform/database/ODBCDatabase.h"
#include "platform/database/PostgreSQLDatabase.h"
#include "platform/database/RowSet.h"
#include "platform/database/SQLiteDatabase.h"
#include "platform/files/FolderItem.h"
#include "platform/ui/DesktopWindow.h"
#include "platform/ui/ScriptedDialogResponder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The rows of the table as "reading/medication" texts ordered by key.
QStringList contents(platform::Database& db, const QString& table) {
    // Each row becomes one text, so reading 101 with medication Med 1 gives "101/Med 1", the form
    // every expectation below compares against; ordering by id keeps that list in key order on
    // every server.
    QStringList rows;
    for (const platform::DatabaseRow& row :
         db.SelectSQL(QStringLiteral("SELECT reading, medication FROM ") + table + QStringLiteral(" ORDER BY id")))
        rows << row.Column(QStringLiteral("reading")).StringValue() + QLatin1Char('/') +
                    row.Column(QStringLiteral("medication")).StringValue();
    return rows;
}

// table holds the rows 101/Med 1 and 102/Med 2 with the keys 1 and 2; connectionTable is the
// name the connection is given (on PostgreSQL with its schema in front).
void runConnectionCycle(const std::shared_ptr<platform::Database>& db, const QString& table,
                        const QString& connectionTable) {
    // The delete question later takes its answer from responder.dialogAnswers, and the closing
    // checks read responder.shown, so the responder and its scope must exist before any control
    // acts.
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scope(responder);
    platform::DesktopWindow window;
    auto* connection = new BindKit::TableConnection(&window);
    connection->Table = connectionTable;
    connection->Connection = db;
    auto* reading = new BindKit::NumberField(&window, QStringLiteral("numReading"));
    reading->Column = QStringLiteral("reading");
    auto* medication = new BindKit::TextField(&window, QStringLiteral("txtMedication"));
    medication->Column = QStringLiteral("medication");
    auto* list = new BindKit::QueryRowsListBox(&window, QStringLiteral("SearchResults"));
    list->SetColumnCount(2);
    list->Columns = QStringLiteral("reading,medication");
    window.Show();
    // Binding comes after the fields and the list exist and the window is shown; the assertion
    // below shows that filling the list then loads its first row, key 1, into the bound fields.
    connection->BindAllControls(&window);
    // SELECT * also brings the id column, but Columns picks only reading and medication, so
    // CellTextAt(row, 1) is the medication text.
    list->SetQueryRows(db->SelectSQL(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY id")));
    ASSERT_EQ(medication->Text(), QStringLiteral("Med 1"));

    // New.
    connection->NewRow();
    // With keys 1 and 2 taken, the saved row gets key 3 and becomes the list's third row, index 2,
    // which is selected and shown in the fields.
    reading->SetText(QStringLiteral("150"));
    medication->SetText(QStringLiteral("New"));
    // After NewRow this EditRow call saves the typed values as a new row.
    connection->EditRow();
    EXPECT_EQ(contents(*db, table), QStringList({"101/Med 1", "102/Med 2", "150/New"}));
    EXPECT_TRUE(platform::valuesEqual(connection->PrimaryKeyValue(), 3));
    EXPECT_EQ(medication->Text(), QStringLiteral("New"));
    EXPECT_EQ(reading->Text(), QStringLiteral("150"));
    ASSERT_EQ(list->RowCount(), 3);
    EXPECT_EQ(list->SelectedRowIndex(), 2);
    EXPECT_EQ(list->CellTextAt(2, 1), QStringLiteral("New"));

    // Edit.
    connection->EditRow();
    // Called when no edit is open, EditRow opens one.
    EXPECT_TRUE(connection->EditingRow());
    medication->SetText(QStringLiteral("Edited"));
    // The second call saves the edit and closes it, leaving no transaction open.
    connection->EditRow();
    EXPECT_FALSE(connection->EditingRow());
    EXPECT_FALSE(connection->TransactionActive());
    EXPECT_EQ(contents(*db, table), QStringList({"101/Med 1", "102/Med 2", "150/Edited"}));
    EXPECT_EQ(list->CellTextAt(2, 1), QStringLiteral("Edited"));

    // Undo.
    connection->EditRow();
    medication->SetText(QStringLiteral("Dropped"));
    // The unsaved text is thrown away: the field shows the saved "Edited" again and the table is
    // unchanged.
    connection->UndoRowChanges();
    EXPECT_EQ(medication->Text(), QStringLiteral("Edited"));
    EXPECT_FALSE(connection->TransactionActive());
    EXPECT_EQ(contents(*db, table), QStringList({"101/Med 1", "102/Med 2", "150/Edited"}));

    // Delete.
    responder.dialogAnswers.push_back(platform::MessageDialogButton::Action);
    connection->ConfirmDeleteRow(nullptr);
    EXPECT_EQ(contents(*db, table), QStringList({"101/Med 1", "102/Med 2"}));
    EXPECT_EQ(list->RowCount(), 2);
    EXPECT_TRUE(medication->Text().isEmpty());

    // Only the delete question was shown.
    EXPECT_EQ(responder.shown.size(), 1);
    EXPECT_TRUE(responder.messageBoxTexts().isEmpty()) << responder.messageBoxTexts().join('\n').toStdString();
}

// %1 takes the table name; the ids are left out, so each server gives the two rows the keys 1 and
// 2, which runConnectionCycle expects.
const QString kRows = QStringLiteral("INSERT INTO %1 (reading, medication) VALUES (101, 'Med 1'), (102, 'Med 2')");

// Skips, or under CI fails, when the server is not running.
#define REQUIRE_SERVER(settings, what)                                                                                 \
    do {                                                                                                               \
        if (!(settings).running) {                                                                                     \
            if (testservers::serversRequired())                                                                        \
                FAIL() << what " is required under CI=true but not available: " << (settings).reason.toStdString();    \
            GTEST_SKIP() << what " is not available: " << (settings).reason.toStdString();                             \
        }                                                                                                              \
    } while (false)

} // namespace

TEST(ConnectionCycle, ThroughTheSQLiteODBCDriver) {
    // The test is skipped when the ODBC driver list can't be read or has no SQLite3 section, the
    // driver the connection string below names.
    QFile drivers(QStringLiteral("/etc/odbcinst.ini"));
    if (!drivers.open(QIODevice::ReadOnly) || !drivers.readAll().contains("[SQLite3]"))
        GTEST_SKIP() << "The SQLite ODBC driver (libsqliteodbc) is not installed";
    // QTemporaryDir removes the folder and the store file when the test ends.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("store.sqlite"));
    {
        // The table is made and filled through SQLite directly, and that handle is closed before
        // ODBC opens the same file.
        platform::SQLiteDatabase sqlite{platform::FolderItem(path)};
        sqlite.CreateDatabase();
        sqlite.ExecuteSQL(QStringLiteral("CREATE TABLE Readings (id INTEGER PRIMARY KEY, reading INTEGER, "
                                         "medication TEXT)"));
        sqlite.ExecuteSQL(kRows.arg(QStringLiteral("Readings")));
        sqlite.Close();
    }
    auto odbc = std::make_shared<platform::ODBCDatabase>();
    odbc->DataSource = QStringLiteral("DRIVER=SQLite3;Database=") + path;
    odbc->Connect();
    runConnectionCycle(odbc, QStringLiteral("Readings"), QStringLiteral("Readings"));
}

TEST(ConnectionCycle, OnPostgreSQL) {
    const testservers::ServerSettings settings = testservers::serverSettings(QStringLiteral("PG"));
    REQUIRE_SERVER(settings, "PostgreSQL");
    auto db = testservers::connectTo<platform::PostgreSQLDatabase>(settings);
    // The process id in the schema name keeps parallel runs apart; a schema of the same name left
    // by an earlier run is dropped first.
    const QString schema = QStringLiteral("cycle_%1").arg(QCoreApplication::applicationPid());
    db->ExecuteSQL(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
    db->ExecuteSQL(QStringLiteral("CREATE SCHEMA %1").arg(schema));
    db->ExecuteSQL(QStringLiteral("CREATE TABLE %1.readings (id SERIAL PRIMARY KEY, reading INTEGER, medication TEXT)")
                       .arg(schema));
    db->ExecuteSQL(kRows.arg(schema + QStringLiteral(".readings")));
    // The schema-qualified name is used both for the contents queries and as the connection's
    // table.
    runConnectionCycle(db, schema + QStringLiteral(".readings"), schema + QStringLiteral(".readings"));
    // A failed ASSERT inside runConnectionCycle returns only from that function, so this cleanup
    // still runs.
    db->ExecuteSQL(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schema));
}

TEST(ConnectionCycle, OnMariaDB) {
    const testservers::ServerSettings settings = testservers::serverSettings(QStringLiteral("MYSQL"));
    REQUIRE_SERVER(settings, "MariaDB");
    auto db = testservers::connectTo<platform::MySQLCommunityServer>(settings);
    // The table name carries the process id for the same reason as the PostgreSQL schema, and any
    // leftover table is dropped first.
    const QString table = QStringLiteral("cycle_%1").arg(QCoreApplication::applicationPid());
    db->ExecuteSQL(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
    // InnoDB gives the table transactions, which the cycle's TransactionActive checks assume.
    db->ExecuteSQL(QStringLiteral("CREATE TABLE %1 (id INTEGER AUTO_INCREMENT PRIMARY KEY, reading INTEGER, "
                                  "medication TEXT) ENGINE=InnoDB")
                       .arg(table));
    db->ExecuteSQL(kRows.arg(table));
    runConnectionCycle(db, table, table);
    // As on PostgreSQL, the table is dropped even when an assertion inside the cycle failed.
    db->ExecuteSQL(QStringLiteral("DROP TABLE %1").arg(table));
}
