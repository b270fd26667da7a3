/*
 * Runs the MySQL-family database class against a live MariaDB server, using the address and login
 * from the shared test settings. SetUp connects and recreates a table whose name carries the
 * process id. It fills the table with three rows: the first has a value in every column, and the
 * other two are mostly NULL. TearDown drops the table while the connection is still open. The
 * tests check that table descriptions and result sets report the same per-column type codes, and
 * that prepared statements accept client-side type codes. They also cover inserts, transactions,
 * edits of loaded rows and the errors the server reports.
 */
#include "ServerSettings.h"

#include "platform/database/ColumnType.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/MySQLCommunityServer.h"
#include "platform/database/MySQLPreparedStatement.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Every test works on a table named for its run, so runs that share the server do not meet.
class MariaDB : public ::testing::Test {
protected:
    // When the settings say the server is not running, the test fails under CI and is skipped
    // everywhere else. FAIL and GTEST_SKIP both return from SetUp, so nothing below runs and db
    // stays null.
    void SetUp() override {
        settings = testservers::serverSettings(QStringLiteral("MYSQL"));
        if (!settings.running) {
            if (testservers::serversRequired())
                FAIL() << "MariaDB is required under CI=true but not available: " << settings.reason.toStdString();
            GTEST_SKIP() << "MariaDB is not available: " << settings.reason.toStdString();
        }
        db = testservers::connectTo<MySQLCommunityServer>(settings);
        // The process id keeps runs that share a server apart. Every test in one run reuses this
        // name, so the DROP first removes any table left under it, and CREATE then cannot fail on
        // an existing table.
        table = QStringLiteral("Readings_%1").arg(QCoreApplication::applicationPid());
        db->ExecuteSQL(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
        // The tests index type codes by position, so this column order is part of what they check:
        // ID comes first, and Meal, fourth, has length 20 and NOT NULL.
        db->ExecuteSQL(
            QStringLiteral("CREATE TABLE %1 (ID INTEGER AUTO_INCREMENT PRIMARY KEY, DateTime TEXT, Reading INTEGER, "
                           "Meal VARCHAR(20) NOT NULL DEFAULT 'Before', Ratio DOUBLE, Dose DECIMAL(6,2), Photo BLOB, "
                           "Code CHAR(3), Big BIGINT, Small SMALLINT, Single FLOAT, Taken DATETIME)")
                .arg(table));
        // AUTO_INCREMENT numbers these rows 1 to 3, which the later expectations rely on; for
        // example, the next added row gets key 4.
        db->ExecuteSQL(QStringLiteral("INSERT INTO %1 (DateTime, Reading, Meal, Ratio, Dose, Photo, Code, Big, Small, "
                                      "Single, Taken) VALUES "
                                      "('2025-03-07 08:15:00', 120, 'Before', 0.25, 1.5, x'FFD8', 'abc', 9000000000, "
                                      "7, 1.5, '2025-03-07 08:15:00'), "
                                      "('2025-03-07 12:30:00', 145, 'After', NULL, NULL, NULL, NULL, NULL, NULL, "
                                      "NULL, NULL), "
                                      "('2025-03-08 07:05:00', 98, 'Before', 1.5, NULL, NULL, NULL, NULL, NULL, "
                                      "NULL, NULL)")
                           .arg(table));
    }

    // The check on db covers a SetUp that returned before connecting, where db is still null.
    void TearDown() override {
        if (db && db->IsConnected())
            db->ExecuteSQL(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
    }

    // Counts the rows that match a WHERE fragment pasted in as SQL text. The default "1" is true
    // for every row, so count() gives the size of the whole table. The number is read from column
    // 0 of the result's current row.
    qint64 count(const QString& where = QStringLiteral("1")) {
        return db->SelectSQL(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ").arg(table) + where)
            ->ColumnAt(0)
            .IntegerValue();
    }

    testservers::ServerSettings settings;
    std::shared_ptr<MySQLCommunityServer> db;
    QString table;
};

} // namespace

// Describes the table twice, once by bare name and once qualified with the database name. Both
// descriptions must give the same codes as the column metadata of selected result sets.
TEST_F(MariaDB, TableColumnsAndRowSetTypeCodesAgree) {
    // One code per column, in the order of the CREATE TABLE statement, twelve in all.
    const QList<qint64> expected = {3, 18, 3, 5, 7, 13, 16, 4, 19, 2, 6, 10};
    for (const QString& name : {table, settings.database + QLatin1Char('.') + table}) {
        auto columns = db->TableColumns(name);
        QList<qint64> codes;
        QList<bool> primary;
        for (const DatabaseRow& column : columns) {
            codes.append(column.Column(QStringLiteral("FieldType")).IntegerValue());
            primary.append(column.Column(QStringLiteral("IsPrimary")).BooleanValue());
        }
        EXPECT_EQ(codes, expected) << name.toStdString();
        // Exactly one column is primary, and it is the first one, ID.
        EXPECT_EQ(primary.count(true), 1);
        EXPECT_TRUE(primary.first());
        columns->MoveToFirstRow();
        EXPECT_EQ(columns->Column(QStringLiteral("ColumnName")).StringValue(), QStringLiteral("ID"));
        // Three steps from ID land on the fourth column, Meal, declared VARCHAR(20) NOT NULL.
        for (int i = 0; i < 3; ++i)
            columns->MoveToNextRow();
        EXPECT_TRUE(columns->Column(QStringLiteral("NotNull")).BooleanValue());
        EXPECT_EQ(columns->Column(QStringLiteral("Length")).IntegerValue(), 20);
    }
    // An unknown table is an error, not an empty description.
    EXPECT_THROW(db->TableColumns(QStringLiteral("NoSuchTable")), DatabaseException);

    // The server describes the columns of a plain query's result, of a prepared statement's,
    // and of one without rows.
    const struct {
        const char* where;
        QVariantList values;
        int rows;
    } queries[] = {
        {"ID = 1", {}, 1},
        {"ID = ?", {-1}, 0},
    };
    // The second query binds -1, which matches no row. Its column types must therefore come from
    // the statement's metadata, since no fetched values exist.
    for (const auto& query : queries) {
        auto found = db->SelectSQL(
            QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, QString::fromLatin1(query.where)), query.values);
        EXPECT_EQ(found->RowCount(), query.rows) << query.where;
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_EQ(found->ColumnType(i), expected[i]) << query.where << " column " << i;
    }
    // Only the named columns are kept, numbered from zero in the order given, so Dose becomes
    // column 0 and Code column 1.
    auto kept = db->SelectSQLColumns(QStringLiteral("SELECT * FROM %1").arg(table),
                                     {QStringLiteral("Dose"), QStringLiteral("Code")});
    EXPECT_EQ(kept->ColumnType(0), ColumnType::Decimal);
    EXPECT_EQ(kept->ColumnType(1), ColumnType::Char);

    // A parameterised query that does find a row, checked for its values as well as its types.
    auto rows = db->SelectSQL(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(table), {1});
    ASSERT_EQ(rows->RowCount(), 1);
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(rows->ColumnType(i), expected[i]) << i;
    // A name given in another case, "reading", still finds the Reading column.
    EXPECT_EQ(rows->Column(QStringLiteral("reading")).IntegerValue(), 120);
    EXPECT_DOUBLE_EQ(rows->Column(QStringLiteral("Dose")).DoubleValue(), 1.5);
    // Photo comes back as the raw bytes of the hex literal inserted in SetUp.
    EXPECT_EQ(rows->Column(QStringLiteral("Photo")).PictureValue(), QByteArray("\xFF\xD8"));
    EXPECT_EQ(rows->Column(QStringLiteral("Taken")).StringValue(), QStringLiteral("2025-03-07 08:15:00"));
    // 9000000000 is beyond the 32-bit range, so this shows the BIGINT value survives as a 64-bit
    // integer.
    EXPECT_EQ(rows->Column(QStringLiteral("Big")).IntegerValue(), 9000000000LL);
}

// Each placeholder gets an explicit MySQL type code before its value, and the integer bounds are
// given as text.
TEST_F(MariaDB, PreparedStatementsWithClientTypeCodes) {
    auto ps = db->Prepare(
        QStringLiteral("SELECT * FROM %1 WHERE LOWER(DateTime) LIKE LOWER(?) OR Reading BETWEEN ? AND ? ORDER BY ID")
            .arg(table));
    ASSERT_NE(std::dynamic_pointer_cast<MySQLPreparedStatement>(ps), nullptr);
    ps->BindType(0, MySQLPreparedStatement::MYSQL_TYPE_STRING);
    ps->Bind(0, QStringLiteral("2025-03-08%"));
    ps->BindType(1, MySQLPreparedStatement::MYSQL_TYPE_LONG);
    ps->Bind(1, QStringLiteral("140"));
    ps->BindType(2, MySQLPreparedStatement::MYSQL_TYPE_LONGLONG);
    ps->Bind(2, QStringLiteral("150"));
    QList<qint64> readings;
    for (const DatabaseRow& row : ps->SelectSQL())
        readings.append(row.Column(QStringLiteral("Reading")).IntegerValue());
    // Trace: the date pattern takes row 3 (reading 98), and BETWEEN 140 AND 150 takes row 2 (145).
    // Row 1 (120) matches neither, so in ID order the readings are 145, then 98.
    EXPECT_EQ(readings, (QList<qint64>{145, 98}));

    // Rebinding position 1 as a DOUBLE of 97.5 widens the range to 97.5 through 150. That range
    // also takes 120 and 98, so all three rows return from the same prepared statement without
    // preparing it again.
    ps->BindType(1, MySQLPreparedStatement::MYSQL_TYPE_DOUBLE);
    ps->Bind(1, 97.5);
    EXPECT_EQ(ps->SelectSQL()->RowCount(), 3);
    // SQL the server cannot parse makes Prepare itself throw.
    EXPECT_THROW(db->Prepare(QStringLiteral("SELECT * FROM %1 WHERE ").arg(table)), DatabaseException);
}

// Adds a row from a DatabaseRow, shows that a rolled-back delete leaves every row, edits a loaded
// row twice, and reads the error number of a failed query.
TEST_F(MariaDB, AddRowLastInsertedRowIDAndSaveRow) {
    DatabaseRow row;
    row.Column(QStringLiteral("datetime")).SetStringValue(QStringLiteral("2025-04-01 09:00:00"));
    row.Column(QStringLiteral("reading")).SetIntegerValue(133);
    // The quotes and backticks must reach the table unchanged. The count below compares the value
    // against a literal in which each single quote is doubled.
    row.Column(QStringLiteral("meal")).SetStringValue(QStringLiteral("O'Brien's `x`"));
    db->BeginTransaction();
    db->AddRow(table, row);
    db->CommitTransaction();
    // Coming after the three rows from SetUp, the new row has key 4.
    EXPECT_EQ(db->LastInsertedRowID(), 4);
    EXPECT_EQ(count(QStringLiteral("ID = 4 AND Meal = 'O''Brien''s `x`'")), 1);

    db->BeginTransaction();
    db->ExecuteSQL(QStringLiteral("DELETE FROM %1").arg(table));
    // The rollback undoes the delete, so all four rows remain.
    db->RollbackTransaction();
    EXPECT_EQ(count(), 4);

    // Saving values equal to the stored ones still finds the row.
    auto loaded = db->SelectSQL(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(table), {2});
    // The first save writes 145, which row 2 already holds. The second edit then changes two
    // columns on the same loaded row set.
    loaded->EditRow();
    loaded->Column(QStringLiteral("Reading")).SetIntegerValue(145);
    loaded->SaveRow();
    loaded->EditRow();
    loaded->Column(QStringLiteral("Reading")).SetIntegerValue(150);
    loaded->Column(QStringLiteral("Meal")).SetStringValue(QStringLiteral("Later"));
    loaded->SaveRow();
    EXPECT_EQ(count(QStringLiteral("ID = 2 AND Reading = 150 AND Meal = 'Later'")), 1);

    // Selecting from a missing table must throw a DatabaseException that carries the server's
    // error number and its message text.
    try {
        db->SelectSQL(QStringLiteral("SELECT * FROM Nowhere"));
        FAIL() << "no exception";
    } catch (const DatabaseException& error) {
        EXPECT_EQ(error.ErrorNumber, 1146);
        EXPECT_TRUE(error.Message.contains(QStringLiteral("doesn't exist"))) << error.Message.toStdString();
    }
}
