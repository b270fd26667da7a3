/*
 * Runs the PostgreSQL database class against a live server, using the shared test settings. SetUp
 * connects, creates a schema named for the process, and points the session's search_path at it. It
 * then fills a thirteen-column Readings table with three rows, the first filling every column.
 * TearDown drops the schema and everything in it while still connected. The tests cover a failed
 * login, table descriptions with and without the schema name, result-set type codes and values,
 * numbered $n placeholders, and inserts, rollbacks, row edits and error messages.
 */
#include "ServerSettings.h"

#include "platform/database/ColumnType.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/PostgreSQLDatabase.h"
#include "platform/database/PostgreSQLPreparedStatement.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Every test works in a schema of its own, so runs that share the server do not meet.
class PostgreSQL : public ::testing::Test {
protected:
    // On a server that is not running, the test fails under CI and is skipped elsewhere. Either
    // way SetUp returns before db is set.
    void SetUp() override {
        settings = testservers::serverSettings(QStringLiteral("PG"));
        if (!settings.running) {
            if (testservers::serversRequired())
                FAIL() << "PostgreSQL is required under CI=true but not available: " << settings.reason.toStdString();
            GTEST_SKIP() << "PostgreSQL is not available: " << settings.reason.toStdString();
        }
        db = testservers::connectTo<PostgreSQLDatabase>(settings);
        schema = QStringLiteral("run_%1").arg(QCoreApplication::applicationPid());
        // CASCADE removes a schema left under the same name together with its tables, so CREATE
        // SCHEMA does not fail.
        db->ExecuteSQL(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
        db->ExecuteSQL(QStringLiteral("CREATE SCHEMA %1").arg(schema));
        // Unqualified names such as Readings resolve through search_path, so every later bare
        // query in the test lands in this run's schema.
        db->ExecuteSQL(QStringLiteral("SET search_path TO %1;").arg(schema));
        // SERIAL numbers the rows 1 to 3. The column order here is the order in which the tests
        // compare type codes.
        db->ExecuteSQL(QStringLiteral(
            "CREATE TABLE Readings (ID SERIAL PRIMARY KEY, DateTime TEXT, Reading INTEGER, Meal VARCHAR(20) NOT NULL "
            "DEFAULT 'Before', Ratio DOUBLE PRECISION, Dose NUMERIC(6,2), Ill BOOLEAN, Photo BYTEA, Code CHAR(3), "
            "Big BIGINT, Small SMALLINT, Single REAL, Taken TIMESTAMP)"));
        // The doubled backslash in the C++ source reaches the server as a single one, giving the
        // hex form of bytea input.
        db->ExecuteSQL(QStringLiteral("INSERT INTO Readings (DateTime, Reading, Meal, Ratio, Dose, Ill, Photo, Code, "
                                      "Big, Small, Single, Taken) VALUES "
                                      "('2025-03-07 08:15:00', 120, 'Before', 0.25, 1.5, true, '\\xFFD8', 'abc', "
                                      "9000000000, 7, 1.5, '2025-03-07 08:15:00'), "
                                      "('2025-03-07 12:30:00', 145, 'After', NULL, NULL, false, NULL, NULL, NULL, "
                                      "NULL, NULL, NULL), "
                                      "('2025-03-08 07:05:00', 98, 'Before', 1.5, NULL, NULL, NULL, NULL, NULL, NULL, "
                                      "NULL, NULL)"));
    }

    // The db check covers a SetUp that returned before connecting.
    void TearDown() override {
        if (db && db->IsConnected())
            db->ExecuteSQL(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
    }

    // Counts the rows of Readings, found through the current search path, that match a WHERE
    // fragment inserted as SQL text. The default "true" counts every row.
    qint64 count(const QString& where = QStringLiteral("true")) {
        return db->SelectSQL(QStringLiteral("SELECT COUNT(*) FROM Readings WHERE ") + where)
            ->ColumnAt(0)
            .IntegerValue();
    }

    testservers::ServerSettings settings;
    std::shared_ptr<PostgreSQLDatabase> db;
    QString schema;
};

} // namespace

// A second database object with the right host and user but a wrong password, never connected
// before.
TEST_F(PostgreSQL, ConnectWithAWrongPasswordFailsAndStaysClosed) {
    PostgreSQLDatabase wrong;
    wrong.Host = settings.host;
    wrong.Port = settings.port;
    wrong.DatabaseName = settings.database;
    wrong.UserName = settings.user;
    wrong.Password = settings.password + QStringLiteral("-wrong");
    try {
        // Connect must throw with a non-empty message and leave the object closed. A query on it
        // afterwards must throw as well.
        wrong.Connect();
        FAIL() << "connected with a wrong password";
    } catch (const DatabaseException& error) {
        EXPECT_FALSE(error.Message.isEmpty());
    }
    EXPECT_FALSE(wrong.IsConnected());
    EXPECT_THROW(wrong.SelectSQL(QStringLiteral("SELECT 1")), DatabaseException);
}

// Describes Readings by bare name and by schema-qualified name. It then moves search_path away to
// show that only the qualified form still resolves.
TEST_F(PostgreSQL, TableColumnsWithAndWithoutSchema) {
    for (const QString& table : {QStringLiteral("Readings"), schema + QStringLiteral(".Readings")}) {
        auto columns = db->TableColumns(table);
        ASSERT_EQ(columns->RowCount(), 13) << table.toStdString();
        QList<qint64> codes;
        QList<bool> primary;
        for (const DatabaseRow& column : columns) {
            codes.append(column.Column(QStringLiteral("FieldType")).IntegerValue());
            primary.append(column.Column(QStringLiteral("IsPrimary")).BooleanValue());
        }
        EXPECT_EQ(codes, (QList<qint64>{3, 18, 3, 5, 7, 13, 12, 16, 4, 19, 2, 6, 10}));
        EXPECT_EQ(primary.count(true), 1);
        EXPECT_TRUE(primary.first());
        columns->MoveToFirstRow();
        // Unquoted identifiers were folded to lower case by the server, so the names come back as
        // id and meal.
        EXPECT_EQ(columns->Column(QStringLiteral("ColumnName")).StringValue(), QStringLiteral("id"));
        columns->MoveToNextRow();
        columns->MoveToNextRow();
        columns->MoveToNextRow();
        EXPECT_EQ(columns->Column(QStringLiteral("ColumnName")).StringValue(), QStringLiteral("meal"));
        EXPECT_TRUE(columns->Column(QStringLiteral("NotNull")).BooleanValue());
        EXPECT_EQ(columns->Column(QStringLiteral("Length")).IntegerValue(), 20);
        // cid numbers the columns from zero, so Meal, in fourth place, has 3.
        EXPECT_EQ(columns->Column(QStringLiteral("cid")).IntegerValue(), 3);
    }
    EXPECT_THROW(db->TableColumns(QStringLiteral("NoSuchTable")), DatabaseException);
    // An unknown schema is an error, just as an unknown table is.
    EXPECT_THROW(db->TableColumns(QStringLiteral("nosuchschema.Readings")), DatabaseException);

    // With the search path set elsewhere the bare name is not found, the qualified one is.
    db->ExecuteSQL(QStringLiteral("SET search_path TO public;"));
    EXPECT_THROW(db->TableColumns(QStringLiteral("Readings")), DatabaseException);
    EXPECT_EQ(db->TableColumns(schema + QStringLiteral(".Readings"))->RowCount(), 13);
    // Restores the run's schema so that bare names resolve again, which the three rows in the
    // select confirm.
    db->ExecuteSQL(QStringLiteral("SET search_path TO %1;").arg(schema));
    EXPECT_EQ(db->SelectSQL(QStringLiteral("SELECT * FROM Readings"))->RowCount(), 3);

    QStringList tables;
    for (const DatabaseRow& row : db->Tables())
        tables.append(row.Column(QStringLiteral("TableName")).StringValue());
    // The table list reports the name in its folded form, readings.
    EXPECT_TRUE(tables.contains(QStringLiteral("readings")));
}

// Checks the type codes of a plain select, of one with a $1 value and no matching row, and of a
// column subset. It then checks the values of row 1.
TEST_F(PostgreSQL, ValuesAndTypeCodesOfARowSet) {
    const int expected[] = {3, 18, 3, 5, 7, 13, 12, 16, 4, 19, 2, 6, 10};
    // The server describes the columns whether the query is sent with values or without, and
    // also when no row comes back.
    const struct {
        const char* sql;
        QVariantList values;
        int rows;
    } queries[] = {
        {"SELECT * FROM Readings WHERE ID = 1", {}, 1},
        {"SELECT * FROM Readings WHERE ID = $1", {-1}, 0},
    };
    for (const auto& query : queries) {
        // With ID = -1 no row comes back, so the codes must come from the result's description,
        // not from data.
        auto rows = db->SelectSQL(QString::fromLatin1(query.sql), query.values);
        EXPECT_EQ(rows->RowCount(), query.rows) << query.sql;
        for (int i = 0; i < 13; ++i)
            EXPECT_EQ(rows->ColumnType(i), expected[i]) << query.sql << " column " << i;
    }
    auto kept = db->SelectSQLColumns(QStringLiteral("SELECT * FROM Readings"),
                                     {QStringLiteral("Dose"), QStringLiteral("Code")});
    EXPECT_EQ(kept->ColumnType(0), ColumnType::Decimal);
    EXPECT_EQ(kept->ColumnType(1), ColumnType::Char);

    auto rows = db->SelectSQL(QStringLiteral("SELECT * FROM Readings WHERE ID = $1"), {1});
    ASSERT_EQ(rows->RowCount(), 1);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(rows->ColumnType(i), expected[i]) << i;
    EXPECT_EQ(rows->Column(QStringLiteral("Reading")).IntegerValue(), 120);
    // DateTime is a TEXT column, yet DateTimeValue parses its stored text into a QDateTime. Taken,
    // a TIMESTAMP, reads back as text in the same format.
    EXPECT_EQ(rows->Column(QStringLiteral("DateTime")).DateTimeValue(), QDateTime(QDate(2025, 3, 7), QTime(8, 15)));
    EXPECT_EQ(rows->Column(QStringLiteral("Taken")).StringValue(), QStringLiteral("2025-03-07 08:15:00"));
    EXPECT_DOUBLE_EQ(rows->Column(QStringLiteral("Dose")).DoubleValue(), 1.5);
    // Ill was stored true for row 1.
    EXPECT_TRUE(rows->Column(QStringLiteral("Ill")).BooleanValue());
    EXPECT_EQ(rows->Column(QStringLiteral("Photo")).PictureValue(), QByteArray("\xFF\xD8"));
    // 9000000000 is beyond 32 bits, so the BIGINT value must come through as 64-bit.
    EXPECT_EQ(rows->Column(QStringLiteral("Big")).IntegerValue(), 9000000000LL);
}

TEST_F(PostgreSQL, NumberedPlaceholdersInSelectsAndPreparedStatements) {
    // The search form, each value bound as text: the server gives it its place's type.
    auto ps = db->Prepare(QStringLiteral("SELECT * FROM Readings WHERE LOWER(DateTime) LIKE LOWER($1) OR Reading "
                                         "BETWEEN $2 AND $3 ORDER BY ID"));
    // Prepare hands back the PostgreSQL-specific statement, whose type codes are used below.
    ASSERT_NE(std::dynamic_pointer_cast<PostgreSQLPreparedStatement>(ps), nullptr);
    // Trace: no DateTime starts with "100...150", so the LIKE matches nothing. Only BETWEEN 100
    // AND 150 selects rows, taking 120 and 145 but not 98.
    const QStringList values = {QStringLiteral("100...150%"), QStringLiteral("100"), QStringLiteral("150")};
    for (int i = 0; i < values.size(); ++i) {
        ps->BindType(i, PostgreSQLPreparedStatement::POSTGRESQL_TEXT);
        ps->Bind(i, values[i]);
    }
    QList<qint64> readings;
    for (const DatabaseRow& row : ps->SelectSQL())
        readings.append(row.Column(QStringLiteral("Reading")).IntegerValue());
    EXPECT_EQ(readings, (QList<qint64>{120, 145}));

    // A number used twice and numbers out of order; "$1" inside quotes is no placeholder.
    auto rows = db->SelectSQL(
        QStringLiteral("SELECT '$1' AS Literal, Reading FROM Readings WHERE Reading > $2 AND Reading < $1 + 0 "
                       "AND Meal <> $3 OR Reading = $2 - 2 ORDER BY Reading"),
        {130, 100, QStringLiteral("After")});
    // Trace with $1 = 130, $2 = 100 and $3 = After. Row 1 (120, Before) passes 100 < 120 < 130 and
    // the Meal test. Row 2 (145) fails < 130. Row 3 (98) fails the first part but equals 100 - 2.
    // Ordered by reading, that gives 98, then 120.
    readings.clear();
    for (const DatabaseRow& row : rows) {
        readings.append(row.Column(QStringLiteral("Reading")).IntegerValue());
        EXPECT_EQ(row.Column(QStringLiteral("Literal")).StringValue(), QStringLiteral("$1"));
    }
    EXPECT_EQ(readings, (QList<qint64>{98, 120}));

    // The key is passed as the string "2" against an integer column and still finds row 2.
    auto key = db->SelectSQL(QStringLiteral("SELECT * FROM Readings WHERE ID = $1"), {QStringLiteral("2")});
    EXPECT_EQ(key->Column(QStringLiteral("Meal")).StringValue(), QStringLiteral("After"));
    // An unfinished WHERE clause makes Prepare throw.
    EXPECT_THROW(db->Prepare(QStringLiteral("SELECT * FROM Readings WHERE ")), DatabaseException);
}

// Adds a row and reads its key back through lastval(). Then it rolls back a delete and saves an
// edited row inside a transaction.
TEST_F(PostgreSQL, AddRowLastvalTransactionsAndSaveRow) {
    DatabaseRow row;
    row.Column(QStringLiteral("datetime")).SetStringValue(QStringLiteral("2025-04-01 09:00:00"));
    row.Column(QStringLiteral("reading")).SetIntegerValue(133);
    // The apostrophes must reach the table unchanged. The count compares against a literal in
    // which each one is doubled.
    row.Column(QStringLiteral("meal")).SetStringValue(QStringLiteral("O'Brien's"));
    db->BeginTransaction();
    db->AddRow(QStringLiteral("Readings"), row);
    db->CommitTransaction();
    // lastval() gives the value last drawn from a sequence in this session, here the new row's
    // SERIAL: 4, after the three rows from SetUp.
    const qint64 id = db->SelectSQL(QStringLiteral("SELECT lastval()"))->ColumnAt(0).IntegerValue();
    EXPECT_EQ(id, 4);
    EXPECT_EQ(count(QStringLiteral("ID = 4 AND Meal = 'O''Brien''s'")), 1);

    db->BeginTransaction();
    db->ExecuteSQL(QStringLiteral("DELETE FROM Readings"));
    // The rollback restores all four rows.
    db->RollbackTransaction();
    EXPECT_EQ(count(), 4);

    auto loaded = db->SelectSQL(QStringLiteral("SELECT * FROM Readings WHERE ID = $1"), {2});
    loaded->EditRow();
    // EditRow was called before the transaction began, and SaveRow runs inside it. The commit then
    // keeps the change.
    db->BeginTransaction();
    // Reading is set from the text "150" rather than from an integer.
    loaded->Column(QStringLiteral("Reading")).SetValue(QStringLiteral("150"));
    loaded->Column(QStringLiteral("Meal")).SetStringValue(QStringLiteral("Later"));
    loaded->SaveRow();
    db->CommitTransaction();
    EXPECT_EQ(count(QStringLiteral("ID = 2 AND Reading = 150 AND Meal = 'Later'")), 1);

    try {
        db->SelectSQL(QStringLiteral("SELECT * FROM Nowhere"));
        FAIL() << "no exception";
    } catch (const DatabaseException& error) {
        // The whole message is compared, with the unquoted table name folded to lower case.
        EXPECT_EQ(error.Message, QStringLiteral("relation \"nowhere\" does not exist"));
    }
}
