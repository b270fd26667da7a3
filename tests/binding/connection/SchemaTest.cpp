/*
 * Checks how a TableConnection learns its table's primary key column and column types on SQLite,
 * PostgreSQL and MariaDB, how it reports a table without a key, and that a new row saved through a
 * bound field gets the server's next key. The server tests read their host and login from the test
 * servers file through connectServer and skip, or fail under CI, when no server is reachable. Each
 * one works on a table or schema named after this process and drops it through a DropAfterwards
 * guard, whether the test passes or not.
 */
#include "ConnectionTestForm.h"

#include "platform/core/Values.h"
#include "platform/database/ColumnType.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/MySQLCommunityServer.h"
#include "platform/database/PostgreSQLDatabase.h"
#include "platform/database/RowSet.h"
#include "support/TestServersFile.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <utility>

using namespace conntest;

namespace {

// Under CI a server test that cannot reach its server fails instead of skipping.
bool serversRequired() {
    // An unset variable reads as an empty string and counts as not required; the comparison
    // ignores case, so "TRUE" also counts.
    return qEnvironmentVariable("CI").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Connects a connection to the test server of the kind, or says why not.
QString connectServer(BindKit::TableConnection& connection, BindKit::TableConnection::DatabaseServer kind) {
    // Any kind other than PostgreSQL reads the MYSQL_ settings, so PG_HOST and MYSQL_HOST are
    // looked up under the same suffixes.
    const QString prefix =
        kind == BindKit::TableConnection::DatabaseServer::PostgreSQL ? QStringLiteral("PG_") : QStringLiteral("MYSQL_");
    const QHash<QString, QString> settings = testsupport::testServersFile();
    // A missing file or key gives an empty status, which also ends here without trying to connect.
    if (settings.value(prefix + QStringLiteral("STATUS")) != QStringLiteral("running"))
        return testsupport::noTestServersReason();
    if (!connection.Connected(kind, settings.value(prefix + QStringLiteral("HOST")),
                              settings.value(prefix + QStringLiteral("PORT")).toLongLong(),
                              settings.value(prefix + QStringLiteral("DATABASE")),
                              settings.value(prefix + QStringLiteral("USER")),
                              settings.value(prefix + QStringLiteral("PASSWORD"))))
        return QStringLiteral("the test server refused the connection");
    // An empty reason means connected; callers only test isEmpty.
    return {};
}

// A window with one text field bound to Name, on the connection's table.
struct NameForm {
    // The field is made but not bound and no database is set: each test sets Connection, and
    // saveNewRow binds.
    explicit NameForm(const QString& table) {
        connection = new BindKit::TableConnection(&window);
        connection->Table = table;
        name = new BindKit::TextField(&window, QStringLiteral("txtName"));
        name->Column = QStringLiteral("Name");
    }
    // Members are built in this order, so the scripted responder is in place before the window
    // exists and is removed only after the window is destroyed.
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scope{responder};
    platform::DesktopWindow window;
    BindKit::TableConnection* connection = nullptr;
    BindKit::TextField* name = nullptr;
};

// A name on the shared test server of this process's own: the same test may run at once in
// another process (a program's whole run beside CTest's run of the test alone).
QString runName(const QString& name) {
    // For example "tm_orders" in process 4242 becomes "tm_orders_4242".
    return name + QStringLiteral("_") + QString::number(QCoreApplication::applicationPid());
}

// Drops what a test made on the server when the test ends, failed or not.
class DropAfterwards {
public:
    DropAfterwards(platform::Database& db, QString sql) : m_db(db), m_sql(std::move(sql)) {}
    // A destructor must not throw, so a failing drop is turned into a test failure; a connection
    // already closed is left alone.
    ~DropAfterwards() {
        try {
            if (m_db.IsConnected())
                m_db.ExecuteSQL(m_sql);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "cleaning up: " << e.what();
        }
    }
    // A copy would run the same drop a second time.
    DropAfterwards(const DropAfterwards&) = delete;
    DropAfterwards& operator=(const DropAfterwards&) = delete;

private:
    // Held by reference: in the tests the form, which owns the database, is declared before the
    // guard and so outlives it.
    platform::Database& m_db;
    QString m_sql;
};

// Enters a new row with the name through the connection and returns the key it got.
QVariant saveNewRow(NameForm& form, const QString& name) {
    // Binding comes first so NewRow clears the field; the second EditRow stores the row, and only
    // then does PrimaryKeyValue hold the key the store gave it.
    form.connection->BindAllControls(&form.window);
    form.connection->NewRow();
    form.name->SetText(name);
    form.connection->EditRow();
    return form.connection->PrimaryKeyValue();
}

} // namespace

TEST(Schema, KeyAndColumnTypesOnSQLite) {
    TestStore store(1);
    NameForm form(QStringLiteral("main.Readings"));
    form.connection->Connection = store.open();
    // The "main." prefix is accepted, and column names match regardless of case ("reading" finds
    // Reading).
    EXPECT_EQ(form.connection->PrimaryKeyColumn(), QStringLiteral("ID"));
    EXPECT_EQ(form.connection->TableColumnType(QStringLiteral("reading")), platform::ColumnType::Integer);
    EXPECT_EQ(form.connection->TableColumnType(QStringLiteral("Meal")), platform::ColumnType::String);
    // An unknown column gives 0 and, as the next line checks, shows no message.
    EXPECT_EQ(form.connection->TableColumnType(QStringLiteral("NoSuchColumn")), 0);
    EXPECT_TRUE(form.responder.shown.isEmpty());
}

TEST(Schema, TableWithoutKeyIsReportedOnEveryLookup) {
    TestStore store(0);
    auto db = store.open();
    db->ExecuteSQL(QStringLiteral("CREATE TABLE Notes (Name TEXT)"));
    NameForm form(QStringLiteral("Notes"));
    form.connection->Connection = db;
    // The failure is not remembered: each of the two lookups shows its own message, hence two
    // identical texts.
    EXPECT_TRUE(form.connection->PrimaryKeyColumn().isEmpty());
    EXPECT_TRUE(form.connection->PrimaryKeyColumn().isEmpty());
    EXPECT_EQ(form.responder.messageBoxTexts(),
              QStringList(2, QStringLiteral("Error: The primary key for Notes could not be determined.")));

    // With no table name at all the lookup throws instead of showing a message.
    NameForm noTable{QString()};
    noTable.connection->Connection = db;
    EXPECT_THROW(noTable.connection->PrimaryKeyColumn(), platform::DatabaseException);
}

TEST(Schema, PostgreSQLSchemaTableKeyTypesAndNewKey) {
    // A schema of this run's own: the same test may run at once in another process on the server.
    const QString schema = runName(QStringLiteral("tm_sales"));
    NameForm form(schema + QStringLiteral(".orders"));
    const QString why = connectServer(*form.connection, BindKit::TableConnection::DatabaseServer::PostgreSQL);
    // FAIL returns from the test, so the skip below is only reached outside CI.
    if (!why.isEmpty() && serversRequired())
        FAIL() << "PostgreSQL is required under CI=true: " << why.toStdString();
    if (!why.isEmpty())
        GTEST_SKIP() << "PostgreSQL: " << why.toStdString();
    platform::Database& db = *form.connection->Connection;
    // The guard is set up before anything is created, so a failing CREATE is still cleaned up; the
    // DROP first clears what an earlier run under the same name left.
    const DropAfterwards drop(db, QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
    db.ExecuteSQL(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
    db.ExecuteSQL(QStringLiteral("CREATE SCHEMA %1").arg(schema));
    // With one row inserted, the SERIAL key of the next row is 2, which saveNewRow must return.
    db.ExecuteSQL(QStringLiteral("CREATE TABLE %1.orders (id SERIAL PRIMARY KEY, Name TEXT, qty INTEGER)").arg(schema));
    db.ExecuteSQL(QStringLiteral("INSERT INTO %1.orders (Name, qty) VALUES ('first', 1)").arg(schema));

    EXPECT_EQ(form.connection->PrimaryKeyColumn(), QStringLiteral("id"));
    EXPECT_EQ(form.connection->TableColumnType(QStringLiteral("QTY")), platform::ColumnType::Integer);
    EXPECT_EQ(form.connection->TableColumnType(QStringLiteral("name")), platform::ColumnType::String);

    // Binding takes the schema off the table and makes it the search path.
    EXPECT_TRUE(platform::valuesEqual(saveNewRow(form, QStringLiteral("second")), 2));
    EXPECT_EQ(form.connection->Table, QStringLiteral("orders"));
    EXPECT_EQ(form.name->Text(), QStringLiteral("second"));
    EXPECT_TRUE(form.responder.shown.isEmpty());
}

TEST(Schema, MariaDBKeyTypesAndNewKey) {
    const QString table = runName(QStringLiteral("tm_orders"));
    NameForm form(table);
    const QString why = connectServer(*form.connection, BindKit::TableConnection::DatabaseServer::MySQL);
    if (!why.isEmpty() && serversRequired())
        FAIL() << "MariaDB is required under CI=true: " << why.toStdString();
    if (!why.isEmpty())
        GTEST_SKIP() << "MariaDB: " << why.toStdString();
    platform::Database& db = *form.connection->Connection;
    const DropAfterwards drop(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
    db.ExecuteSQL(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
    db.ExecuteSQL(QStringLiteral("CREATE TABLE %1 (id INT AUTO_INCREMENT PRIMARY KEY, Name VARCHAR(40), "
                                 "qty BIGINT) ENGINE=InnoDB")
                      .arg(table));
    db.ExecuteSQL(QStringLiteral("INSERT INTO %1 (Name, qty) VALUES ('first', 1)").arg(table));

    EXPECT_EQ(form.connection->PrimaryKeyColumn(), QStringLiteral("id"));
    // Here BIGINT is reported as Int64 and VARCHAR as Text, unlike the Integer and String types
    // the PostgreSQL test expects.
    EXPECT_EQ(form.connection->TableColumnType(QStringLiteral("qty")), platform::ColumnType::Int64);
    EXPECT_EQ(form.connection->TableColumnType(QStringLiteral("NAME")), platform::ColumnType::Text);

    // AUTO_INCREMENT after the single inserted row also yields key 2.
    EXPECT_TRUE(platform::valuesEqual(saveNewRow(form, QStringLiteral("second")), 2));
    EXPECT_EQ(form.name->Text(), QStringLiteral("second"));
    EXPECT_TRUE(form.responder.shown.isEmpty());
}
