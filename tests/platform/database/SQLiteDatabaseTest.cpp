/*
 * Tests SQLiteDatabase against a real file in a temporary folder. The areas covered are connecting
 * and its failures, typed reads and type codes, row-set cursors, the column listing, inserts,
 * prepared statements, transactions, and editing rows back by key. They also cover driver errors,
 * locking between two connections, backups, and reads through SQLite and through QtSql. The
 * fixture rebuilds the same three-row Readings table before each test, and helpers open further
 * connections to that file and count rows. Failures are checked through DatabaseException's
 * ErrorNumber and Message, or through IOException for backups.
 */
#include "platform/database/SQLiteDatabase.h"
#include "platform/database/ColumnType.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/SQLitePreparedStatement.h"
#include "platform/files/IOException.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Each test gets a new temporary folder holding store.sqlite, made fresh by SetUp.
class SQLite : public ::testing::Test {
protected:
    // The ASSERT stops the test at once if the temporary folder could not be made, before anything
    // touches a path inside it.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        db = open();
        db->ExecuteSQL(QStringLiteral(
            "CREATE TABLE Readings (ID INTEGER PRIMARY KEY, DateTime TEXT, Reading INTEGER, Meal VARCHAR(20) NOT NULL "
            "DEFAULT 'Before', Ratio REAL, Photo BLOB)"));
        // The rows get IDs 1 to 3 in insert order. Tests rely on readings 120, 145 and 98, on row
        // 2's NULL Ratio and Photo, and on the total of 363.
        db->ExecuteSQL(QStringLiteral("INSERT INTO Readings (DateTime, Reading, Meal, Ratio, Photo) VALUES "
                                      "('2025-03-07 08:15:00', 120, 'Before', 0.25, x'FFD8FF'), "
                                      "('2025-03-07 12:30:00', 145, 'After', NULL, NULL), "
                                      "('2025-03-08 07:05:00', 98, 'Before', 1.5, NULL)"));
    }

    // Each call opens a new connection to the same file. CreateDatabase on the existing file keeps
    // its rows, as the lock test shows when the first connection sees a delete committed by the
    // second.
    std::shared_ptr<SQLiteDatabase> open(double timeout = 0) {
        auto database = std::make_shared<SQLiteDatabase>(FolderItem(path()));
        database->Timeout = timeout;
        database->CreateDatabase();
        return database;
    }

    QString path() const { return m_dir.filePath(QStringLiteral("store.sqlite")); }

    // The condition is pasted into the statement as text, so it is only for conditions the tests
    // write themselves; the default "1" counts every row.
    qint64 count(const QString& where = QStringLiteral("1")) {
        return db->SelectSQL(QStringLiteral("SELECT COUNT(*) FROM Readings WHERE ") + where)
            ->ColumnAt(0)
            .IntegerValue();
    }

    // m_dir is declared before db, so db is destroyed first and its file is released before the
    // folder is removed.
    QTemporaryDir m_dir;
    std::shared_ptr<SQLiteDatabase> db;
};

// Returns the ErrorNumber of the DatabaseException the action throws, and fills in its message
// when a pointer is given. If nothing is thrown it records a failure and returns -1. Exceptions of
// other types pass through.
int errorNumberOf(const std::function<void()>& action, QString* message = nullptr) {
    try {
        action();
    } catch (const DatabaseException& error) {
        if (message)
            *message = error.Message;
        return error.ErrorNumber;
    }
    ADD_FAILURE() << "no DatabaseException";
    return -1;
}

} // namespace

TEST_F(SQLite, ConnectRefusesMissingFolderAndForeignFiles) {
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("notes.txt"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' make a file that exists but whose header SQLite does not accept; it gives
    // 26 where the missing file and the folder give 14.
    file.write(QByteArray(4096, 'x'));
    file.close();

    const struct {
        QString path;
        int error;
    } cases[] = {{dir.filePath(QStringLiteral("missing.sqlite")), 14}, {dir.path(), 14}, {garbage, 26}};
    for (const auto& c : cases) {
        SQLiteDatabase database{FolderItem(c.path)};
        EXPECT_EQ(errorNumberOf([&] { database.Connect(); }), c.error) << c.path.toStdString();
        EXPECT_FALSE(database.IsConnected());
        EXPECT_THROW(database.SelectSQL(QStringLiteral("SELECT 1")), DatabaseException);
    }
    // Connect does not create the missing file.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.sqlite"))));

    // A failed connect does not spoil a later one.
    SQLiteDatabase again{FolderItem(path())};
    again.Connect();
    EXPECT_TRUE(again.IsConnected());
    again.Close();
    EXPECT_FALSE(again.IsConnected());
    // Close and then Connect again works, and the new connection sees the fixture's three rows.
    again.Connect();
    EXPECT_EQ(again.SelectSQL(QStringLiteral("SELECT COUNT(*) FROM Readings"))->ColumnAt(0).IntegerValue(), 3);

    // With no file given, Connect still succeeds and queries run.
    SQLiteDatabase memory;
    memory.Connect();
    EXPECT_EQ(memory.SelectSQL(QStringLiteral("SELECT 6 * 7"))->ColumnAt(0).IntegerValue(), 42);
}

TEST_F(SQLite, TypedValuesAndTypeCodes) {
    auto rows = db->SelectSQL(QStringLiteral("SELECT * FROM Readings ORDER BY ID"));
    ASSERT_EQ(rows->RowCount(), 3);
    ASSERT_EQ(rows->ColumnCount(), 6);
    EXPECT_EQ(rows->LastColumnIndex(), 5);

    EXPECT_EQ(rows->Column(QStringLiteral("id")).IntegerValue(), 1);
    EXPECT_EQ(rows->Column(QStringLiteral("ID")).Name(), QStringLiteral("ID"));
    // An integer read as text gives its decimal form, and 120 counts as true when read as a
    // boolean.
    EXPECT_EQ(rows->Column(QStringLiteral("reading")).StringValue(), QStringLiteral("120"));
    EXPECT_DOUBLE_EQ(rows->Column(QStringLiteral("Reading")).DoubleValue(), 120.0);
    EXPECT_TRUE(rows->Column(QStringLiteral("Reading")).BooleanValue());
    // DateTimeValue parses the stored text into a QDateTime.
    EXPECT_EQ(rows->Column(QStringLiteral("DateTime")).DateTimeValue(), QDateTime(QDate(2025, 3, 7), QTime(8, 15, 0)));
    EXPECT_DOUBLE_EQ(rows->Column(QStringLiteral("Ratio")).DoubleValue(), 0.25);
    // 0.25 read as an integer gives 0.
    EXPECT_EQ(rows->Column(QStringLiteral("Ratio")).IntegerValue(), 0);
    EXPECT_EQ(rows->Column(QStringLiteral("Photo")).PictureValue(), QByteArray("\xFF\xD8\xFF"));

    // Declared types give the codes, for the row set and for each value, NULLs included.
    const int expected[] = {ColumnType::Integer, ColumnType::String, ColumnType::Integer,
                            ColumnType::Text,    ColumnType::Double, ColumnType::LongVarBinary};
    // Row 2 has NULL Ratio and Photo, so their codes can only come from the declared types.
    rows->MoveToNextRow();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rows->ColumnType(i), expected[i]) << i;
        EXPECT_EQ(rows->ColumnAt(i).Type(), expected[i]) << i;
    }
    // NULL reads as a null QVariant, an empty string, 0.0 and empty bytes.
    EXPECT_TRUE(rows->Column(QStringLiteral("Ratio")).Value().isNull());
    EXPECT_EQ(rows->Column(QStringLiteral("Ratio")).StringValue(), QString());
    EXPECT_EQ(rows->Column(QStringLiteral("Ratio")).DoubleValue(), 0.0);
    EXPECT_TRUE(rows->Column(QStringLiteral("Photo")).PictureValue().isEmpty());

    // Expression columns have no declared type: their values tell.
    auto values = db->SelectSQL(QStringLiteral("SELECT AVG(CAST(Reading AS REAL)) AS AvgReading, COUNT(*) AS "
                                               "ReadingCount, 'x' AS Word FROM Readings"));
    // AVG gives a double, COUNT a 64-bit integer and the literal a string.
    EXPECT_EQ(values->ColumnType(0), ColumnType::Double);
    EXPECT_EQ(values->ColumnType(1), ColumnType::Int64);
    EXPECT_EQ(values->ColumnType(2), ColumnType::String);
    // (120 + 145 + 98) / 3 = 121, and the alias is matched ignoring case.
    EXPECT_NEAR(values->Column(QStringLiteral("avgreading")).DoubleValue(), 121.0, 1e-9);

    QString message;
    // An unknown name raises a DatabaseException whose message contains that name.
    EXPECT_NE(errorNumberOf([&] { rows->Column(QStringLiteral("Nope")); }, &message), -1);
    EXPECT_TRUE(message.contains(QStringLiteral("Nope")));
    // Index 6 is one past the six columns and -1 is below them; both throw.
    EXPECT_THROW(rows->ColumnAt(6), DatabaseException);
    EXPECT_THROW(rows->ColumnType(-1), DatabaseException);
}

TEST_F(SQLite, RowSetMovesBothWays) {
    auto rows = db->SelectSQL(QStringLiteral("SELECT Reading FROM Readings ORDER BY ID"));
    auto reading = [&] { return rows->Column(QStringLiteral("Reading")).IntegerValue(); };
    // A fresh row set stands on its first row, not before it.
    EXPECT_FALSE(rows->BeforeFirstRow());
    EXPECT_EQ(reading(), 120);
    rows->MoveToLastRow();
    EXPECT_EQ(reading(), 98);
    // Past the last row, AfterLastRow is true and columns read as null instead of throwing.
    rows->MoveToNextRow();
    EXPECT_TRUE(rows->AfterLastRow());
    EXPECT_TRUE(rows->Column(QStringLiteral("Reading")).Value().isNull());
    // A second step past the end goes no further, so one step back lands on the last row again.
    rows->MoveToNextRow();
    rows->MoveToPreviousRow();
    EXPECT_FALSE(rows->AfterLastRow());
    EXPECT_EQ(reading(), 98);
    rows->MoveToPreviousRow();
    rows->MoveToPreviousRow();
    EXPECT_EQ(reading(), 120);
    // Stepping back from the first row goes before it, and stepping forward returns to row 1.
    rows->MoveToPreviousRow();
    EXPECT_TRUE(rows->BeforeFirstRow());
    rows->MoveToNextRow();
    EXPECT_EQ(reading(), 120);
    rows->MoveToFirstRow();
    EXPECT_EQ(reading(), 120);

    QList<qint64> seen;
    // Iteration yields each row in ID order, and the upper-case column name is still matched.
    for (const DatabaseRow& row : *rows)
        seen.append(row.Column(QStringLiteral("READING")).IntegerValue());
    EXPECT_EQ(seen, (QList<qint64>{120, 145, 98}));

    // A query with no rows is at once after its last row, yet it still knows its six columns.
    auto none = db->SelectSQL(QStringLiteral("SELECT * FROM Readings WHERE Reading > ?"), {1000});
    EXPECT_EQ(none->RowCount(), 0);
    EXPECT_TRUE(none->AfterLastRow());
    EXPECT_EQ(none->ColumnCount(), 6);

    // After Close, both reading and moving throw.
    rows->Close();
    EXPECT_TRUE(rows->IsClosed());
    EXPECT_THROW(rows->Column(QStringLiteral("Reading")), DatabaseException);
    EXPECT_THROW(rows->MoveToNextRow(), DatabaseException);
}

TEST_F(SQLite, TableColumnsListsKeyTypesAndSizes) {
    // The key lists B before A, against the table's column order.
    db->ExecuteSQL(QStringLiteral("CREATE TABLE Pairs (A TEXT, B INTEGER, C BIGINT, PRIMARY KEY (B, A))"));
    // A name qualified with the main schema gives the same listing as the bare name.
    for (const QString& table : {QStringLiteral("Readings"), QStringLiteral("main.Readings")}) {
        auto columns = db->TableColumns(table);
        ASSERT_EQ(columns->RowCount(), 6) << table.toStdString();
        QStringList names;
        for (const DatabaseRow& column : *columns)
            names.append(column.Column(QStringLiteral("ColumnName")).StringValue());
        EXPECT_EQ(names, (QStringList{"ID", "DateTime", "Reading", "Meal", "Ratio", "Photo"}));

        columns->MoveToFirstRow();
        EXPECT_TRUE(columns->Column(QStringLiteral("IsPrimary")).BooleanValue());
        EXPECT_EQ(columns->Column(QStringLiteral("FieldType")).IntegerValue(), ColumnType::Integer);
        // The listing also has a cid column, and its first value reads as the text "0".
        EXPECT_EQ(columns->Column(QStringLiteral("cid")).StringValue(), QStringLiteral("0"));
        columns->MoveToNextRow();
        EXPECT_FALSE(columns->Column(QStringLiteral("IsPrimary")).BooleanValue());
        EXPECT_EQ(columns->Column(QStringLiteral("FieldType")).IntegerValue(), ColumnType::String);
        // Two steps from DateTime reach Meal, the fourth column.
        columns->MoveToNextRow();
        columns->MoveToNextRow();
        EXPECT_EQ(columns->Column(QStringLiteral("ColumnName")).StringValue(), QStringLiteral("Meal"));
        EXPECT_EQ(columns->Column(QStringLiteral("FieldType")).IntegerValue(), ColumnType::Text);
        EXPECT_TRUE(columns->Column(QStringLiteral("NotNull")).BooleanValue());
        // The length 20 comes from the declared VARCHAR(20).
        EXPECT_EQ(columns->Column(QStringLiteral("Length")).IntegerValue(), 20);
    }

    // A key over two columns marks both; the listing keeps table order.
    auto pairs = db->TableColumns(QStringLiteral("Pairs"));
    QList<bool> primary;
    QList<qint64> types;
    for (const DatabaseRow& column : *pairs) {
        primary.append(column.Column(QStringLiteral("IsPrimary")).BooleanValue());
        types.append(column.Column(QStringLiteral("FieldType")).IntegerValue());
    }
    // Both key columns are marked although the key lists B first, and the rows stay in column
    // order A, B, C.
    EXPECT_EQ(primary, (QList<bool>{true, true, false}));
    EXPECT_EQ(types, (QList<qint64>{ColumnType::String, ColumnType::Integer, ColumnType::Int64}));

    // An unknown table or schema throws rather than giving an empty listing.
    EXPECT_THROW(db->TableColumns(QStringLiteral("NoSuchTable")), DatabaseException);
    EXPECT_THROW(db->TableColumns(QStringLiteral("nosuchschema.Readings")), DatabaseException);

    QStringList tables;
    for (const DatabaseRow& row : db->Tables())
        tables.append(row.Column(QStringLiteral("TableName")).StringValue());
    // Pairs comes first although it was created after Readings.
    EXPECT_EQ(tables, (QStringList{"Pairs", "Readings"}));
}

TEST_F(SQLite, AddRowBindsValuesAndGivesTheRowID) {
    DatabaseRow row;
    // The column names are set in lower case; the insert still matches them to the table's
    // columns.
    row.Column(QStringLiteral("datetime")).SetStringValue(QStringLiteral("2025-04-01 09:00:00"));
    row.Column(QStringLiteral("reading")).SetIntegerValue(133);
    // Quotes, a semicolon and SQL words are stored as a value, unchanged.
    row.Column(QStringLiteral("meal")).SetStringValue(QStringLiteral("O'Brien's \"lunch\"; DROP TABLE Readings"));
    // The explicit length keeps the leading NUL byte, which QByteArray's plain char pointer
    // constructor would stop at.
    row.Column(QStringLiteral("photo")).SetPictureValue(QByteArray("\x00\x01\x02", 3));
    EXPECT_EQ(row.ColumnCount(), 4);
    EXPECT_EQ(row.Column(QStringLiteral("READING")).Type(), ColumnType::Int64);
    // Reading a column that was never set gives Null and does not add it, since HasColumn is still
    // false afterwards.
    EXPECT_EQ(row.Column(QStringLiteral("Ratio")).Type(), ColumnType::Null);
    EXPECT_FALSE(row.HasColumn(QStringLiteral("Ratio")));

    db->AddRow(QStringLiteral("Readings"), row);
    // The fixture's IDs end at 3, so the new row gets 4.
    const qint64 id = db->LastRowID();
    EXPECT_EQ(id, 4);
    auto saved = db->SelectSQL(QStringLiteral("SELECT * FROM Readings WHERE ID = ?"), {id});
    ASSERT_EQ(saved->RowCount(), 1);
    EXPECT_EQ(saved->Column(QStringLiteral("Meal")).StringValue(),
              QStringLiteral("O'Brien's \"lunch\"; DROP TABLE Readings"));
    // BlobValue returns all three bytes, the NUL included.
    EXPECT_EQ(saved->Column(QStringLiteral("Photo")).BlobValue(), QByteArray("\x00\x01\x02", 3));
    EXPECT_EQ(saved->Column(QStringLiteral("Reading")).IntegerValue(), 133);

    // A row with no values takes the table's defaults.
    db->AddRow(QStringLiteral("Readings"), DatabaseRow());
    // The empty row gets ID 5, and Meal takes its declared default.
    EXPECT_EQ(db->LastRowID(), 5);
    EXPECT_EQ(count(QStringLiteral("ID = 5 AND Meal = 'Before'")), 1);

    // A table name that is no plain identifier is quoted, not executed.
    db->ExecuteSQL(QStringLiteral("CREATE TABLE \"odd name\" (\"a b\" TEXT)"));
    DatabaseRow odd;
    // A column name with a space is quoted the same way as the table name.
    odd.Column(QStringLiteral("a b")).SetValue(QStringLiteral("x"));
    db->AddRow(QStringLiteral("odd name"), odd);
    EXPECT_EQ(db->SelectSQL(QStringLiteral("SELECT \"a b\" FROM \"odd name\""))->ColumnAt(0).StringValue(),
              QStringLiteral("x"));

    // Dates go in as SQL text, so text comparisons and SQLite's date functions agree.
    DatabaseRow dated;
    // The QDateTime is written as text. The check datetime(DateTime) = DateTime below holds only
    // when that text is already in SQLite's own date-time form.
    dated.Column(QStringLiteral("DateTime")).SetValue(QDateTime(QDate(2025, 5, 6), QTime(7, 8, 9)));
    db->AddRow(QStringLiteral("Readings"), dated);
    EXPECT_EQ(count(QStringLiteral("DateTime = '2025-05-06 07:08:09' AND datetime(DateTime) = DateTime")), 1);
    // The row lies between a bound QDate of its day and a QDateTime at that day's last second, so
    // it is counted once.
    EXPECT_EQ(db->SelectSQL(QStringLiteral("SELECT COUNT(*) FROM Readings WHERE DateTime BETWEEN ? AND ?"),
                            {QDate(2025, 5, 6), QDateTime(QDate(2025, 5, 6), QTime(23, 59, 59))})
                  ->ColumnAt(0)
                  .IntegerValue(),
              1);

    DatabaseRow bad;
    bad.Column(QStringLiteral("NoColumn")).SetValue(1);
    // A column that the table lacks makes AddRow throw.
    EXPECT_THROW(db->AddRow(QStringLiteral("Readings"), bad), DatabaseException);
}

TEST_F(SQLite, PreparedStatementsBindByPositionAndType) {
    // The search form: a prefix match on text and a range on a number bound as texts.
    auto ps = db->Prepare(QStringLiteral(
        "SELECT * FROM Readings WHERE LOWER(DateTime) LIKE LOWER(?) OR Reading BETWEEN ? AND ? ORDER BY ID"));
    // Prepare on this database gives an SQLitePreparedStatement.
    ASSERT_NE(std::dynamic_pointer_cast<SQLitePreparedStatement>(ps), nullptr);
    ps->BindType(0, SQLitePreparedStatement::SQLITE_TEXT);
    // The pattern matches no DateTime text, so only the BETWEEN range picks rows.
    ps->Bind(0, QStringLiteral("100...150%"));
    // Texts bound with an integer type are held as qint64, as boundValues shows below.
    ps->BindType(1, SQLitePreparedStatement::SQLITE_INTEGER);
    ps->Bind(1, QStringLiteral("100"));
    ps->BindType(2, SQLitePreparedStatement::SQLITE_INTEGER);
    ps->Bind(2, QStringLiteral("150"));
    EXPECT_EQ(ps->boundValues(), (QVariantList{QStringLiteral("100...150%"), QVariant::fromValue(qint64(100)),
                                               QVariant::fromValue(qint64(150))}));
    auto rows = ps->SelectSQL();
    QList<qint64> readings;
    for (const DatabaseRow& row : *rows)
        readings.append(row.Column(QStringLiteral("Reading")).IntegerValue());
    // 120 and 145 lie within 100 to 150; 98 does not.
    EXPECT_EQ(readings, (QList<qint64>{120, 145}));

    auto prefix = db->Prepare(QStringLiteral("SELECT COUNT(*) FROM Readings WHERE LOWER(DateTime) LIKE LOWER(?) OR "
                                             "Reading > ?"));
    prefix->BindType(0, SQLitePreparedStatement::SQLITE_TEXT);
    // The prefix matches rows 1 and 2. Reading > 140 adds only row 2 again, so the count is 2.
    prefix->Bind(0, QStringLiteral("2025-03-07%"));
    prefix->BindType(1, SQLitePreparedStatement::SQLITE_INT64);
    prefix->Bind(1, QVariant::fromValue(qint64(140)));
    EXPECT_EQ(prefix->SelectSQL()->ColumnAt(0).IntegerValue(), 2);
    // Rebinding position 1 as the double 97.5 lets 98 through as well, giving all 3 rows.
    prefix->BindType(1, SQLitePreparedStatement::SQLITE_DOUBLE);
    prefix->Bind(1, 97.5);
    EXPECT_EQ(prefix->SelectSQL()->ColumnAt(0).IntegerValue(), 3);
    // Values given to SelectSQL take the places of the bound ones.
    EXPECT_EQ(prefix->SelectSQL({QStringLiteral("x%"), 1000})->ColumnAt(0).IntegerValue(), 0);

    auto remove = db->Prepare(QStringLiteral("DELETE FROM Readings WHERE Reading = ?"));
    // Bind with no BindType takes the int as given.
    remove->Bind(0, 98);
    remove->ExecuteSQL();
    // Only the row with 98 is deleted, leaving 2.
    EXPECT_EQ(count(), 2);

    // A statement the database rejects fails at Prepare.
    EXPECT_THROW(db->Prepare(QStringLiteral("SELECT * FROM Readings WHERE ")), DatabaseException);
    // An unknown table already fails at Prepare, before any value is bound.
    EXPECT_THROW(db->Prepare(QStringLiteral("SELECT * FROM Nowhere WHERE a = ?")), DatabaseException);
    // Too many values for the placeholders.
    EXPECT_THROW(db->SelectSQL(QStringLiteral("SELECT * FROM Readings WHERE ID = ?"), {1, 2}), DatabaseException);
}

TEST_F(SQLite, TransactionsCommitAndRollBack) {
    db->BeginTransaction();
    db->ExecuteSQL(QStringLiteral("DELETE FROM Readings"));
    EXPECT_EQ(count(), 0);
    db->RollbackTransaction();
    EXPECT_EQ(count(), 3);

    db->BeginTransaction();
    // A second BeginTransaction throws but leaves the first one open, so the delete below commits
    // with it.
    EXPECT_THROW(db->BeginTransaction(), DatabaseException);
    db->ExecuteSQL(QStringLiteral("DELETE FROM Readings WHERE Reading = ?"), {145});
    db->CommitTransaction();
    EXPECT_EQ(count(), 2);
    // With no transaction open, CommitTransaction throws.
    EXPECT_THROW(db->CommitTransaction(), DatabaseException);

    // Closing with a transaction open rolls it back.
    db->BeginTransaction();
    db->ExecuteSQL(QStringLiteral("DELETE FROM Readings"));
    // Close is called with the delete uncommitted; after reconnecting, the two rows left by the
    // earlier committed delete remain.
    db->Close();
    db->Connect();
    EXPECT_EQ(count(), 2);
}

TEST_F(SQLite, EditRowAndSaveRowWriteBackByKey) {
    auto row = db->SelectSQL(QStringLiteral("SELECT * FROM Readings WHERE ID = ?"), {2});
    // Before EditRow, the row set refuses both a change and a save.
    EXPECT_THROW(row->Column(QStringLiteral("Reading")).SetIntegerValue(1), DatabaseException);
    EXPECT_THROW(row->SaveRow(), DatabaseException);

    row->EditRow();
    // A double set on the integer column is saved and reads back as 150.
    row->Column(QStringLiteral("reading")).SetValue(150.0);
    row->Column(QStringLiteral("Meal")).SetStringValue(QStringLiteral("It's after"));
    row->EditRow(); // again: the change above is kept
    // An invalid QVariant writes NULL, as the Ratio check below shows.
    row->Column(QStringLiteral("Ratio")).SetValue(QVariant());
    EXPECT_EQ(row->Column(QStringLiteral("Meal")).StringValue(), QStringLiteral("It's after"));
    db->BeginTransaction();
    // SaveRow runs inside the test's own transaction and takes effect when it commits.
    row->SaveRow();
    db->CommitTransaction();
    // After SaveRow the row is out of edit mode, so a further change throws.
    EXPECT_THROW(row->Column(QStringLiteral("Meal")).SetStringValue(QStringLiteral("x")), DatabaseException);

    auto saved = db->SelectSQL(QStringLiteral("SELECT * FROM Readings WHERE ID = 2"));
    EXPECT_EQ(saved->Column(QStringLiteral("Reading")).IntegerValue(), 150);
    EXPECT_EQ(saved->Column(QStringLiteral("Meal")).StringValue(), QStringLiteral("It's after"));
    EXPECT_TRUE(saved->Column(QStringLiteral("Ratio")).Value().isNull());
    // The apostrophe is stored as typed; the doubled quote is only SQL's escape inside this
    // condition.
    EXPECT_EQ(count(QStringLiteral("Meal = 'It''s after'")), 1);

    // A changed key finds the row by its old key.
    saved->EditRow();
    // The key goes from 2 to 20, and the update finds the row by the old key.
    saved->Column(QStringLiteral("ID")).SetIntegerValue(20);
    saved->SaveRow();
    EXPECT_EQ(count(QStringLiteral("ID = 20 AND Reading = 150")), 1);

    // Saving a row that was deleted meanwhile, or one whose key the query left out, fails.
    auto gone = db->SelectSQL(QStringLiteral("SELECT * FROM Readings WHERE ID = 1"));
    db->ExecuteSQL(QStringLiteral("DELETE FROM Readings WHERE ID = 1"));
    gone->EditRow();
    gone->Column(QStringLiteral("Reading")).SetIntegerValue(1);
    // Row 1 was deleted after it was read, so no row matches its key and SaveRow throws.
    EXPECT_THROW(gone->SaveRow(), DatabaseException);
    // The query leaves out ID, so the row has no key to save by.
    auto keyless = db->SelectSQL(QStringLiteral("SELECT Reading FROM Readings WHERE ID = 3"));
    keyless->EditRow();
    keyless->Column(QStringLiteral("Reading")).SetIntegerValue(1);
    EXPECT_THROW(keyless->SaveRow(), DatabaseException);
    // Neither failed save wrote anything.
    EXPECT_EQ(count(QStringLiteral("Reading = 1")), 0);

    // No current row: nothing to edit.
    auto none = db->SelectSQL(QStringLiteral("SELECT * FROM Readings WHERE ID = 99"));
    // An empty result has no current row to edit.
    EXPECT_THROW(none->EditRow(), DatabaseException);
}

TEST_F(SQLite, ErrorsCarryTheDriversNumberAndMessage) {
    QString message;
    // SQLite's message comes through verbatim, with error number 1.
    EXPECT_EQ(errorNumberOf([&] { db->SelectSQL(QStringLiteral("SELECT * FROM Nowhere")); }, &message), 1);
    EXPECT_EQ(message, QStringLiteral("no such table: Nowhere"));
    EXPECT_EQ(errorNumberOf([&] { db->ExecuteSQL(QStringLiteral("SELEC 1")); }, &message), 1);
    EXPECT_TRUE(message.contains(QStringLiteral("syntax error"))) << message.toStdString();
    db->ExecuteSQL(QStringLiteral("CREATE TABLE U (a INTEGER UNIQUE)"));
    db->ExecuteSQL(QStringLiteral("INSERT INTO U VALUES (1)"));
    // A UNIQUE violation through a bound value gives 19.
    EXPECT_EQ(errorNumberOf([&] { db->ExecuteSQL(QStringLiteral("INSERT INTO U VALUES (?)"), {1}); }, &message), 19);
    EXPECT_TRUE(message.contains(QStringLiteral("UNIQUE"))) << message.toStdString();

    DatabaseException error(QStringLiteral("x"), 5);
    // kindName gives the exception class's name.
    EXPECT_EQ(error.kindName(), QStringLiteral("DatabaseException"));
}

TEST_F(SQLite, StoreLockedByAnotherConnection) {
    // This is a second connection to the same file.
    auto other = open();
    other->BeginTransaction();
    // The delete inside an open transaction takes the write lock.
    other->ExecuteSQL(QStringLiteral("DELETE FROM Readings WHERE ID = 1"));

    // A second writer is refused at once while the first holds its write lock.
    QString message;
    // The refusal carries number 5 and SQLite's "database is locked" message, and VACUUM is
    // refused the same way.
    EXPECT_EQ(errorNumberOf([&] { db->ExecuteSQL(QStringLiteral("DELETE FROM Readings WHERE ID = 2")); }, &message), 5);
    EXPECT_EQ(message, QStringLiteral("database is locked"));
    EXPECT_EQ(errorNumberOf([&] { db->ExecuteSQL(QStringLiteral("VACUUM;")); }), 5);

    // Once the first commits, the readers see its work and the store is free again.
    other->CommitTransaction();
    // The committed delete of row 1 is visible here: 2 rows.
    EXPECT_EQ(count(), 2);
    // VACUUM now succeeds, since no transaction holds the store.
    db->ExecuteSQL(QStringLiteral("VACUUM;"));

    // A reader in the middle of writing its commit (exclusive lock) blocks readers too.
    other->ExecuteSQL(QStringLiteral("BEGIN EXCLUSIVE"));
    // Even a read is refused while the exclusive transaction is open.
    EXPECT_EQ(errorNumberOf([&] { db->SelectSQL(QStringLiteral("SELECT * FROM Readings")); }), 5);
    // RollbackTransaction ends the transaction begun with the raw BEGIN EXCLUSIVE.
    other->RollbackTransaction();
    EXPECT_EQ(db->SelectSQL(QStringLiteral("SELECT * FROM Readings"))->RowCount(), 2);
}

TEST_F(SQLite, RowSetsAndStatementsOutliveTheirDatabase) {
    auto rows = db->SelectSQL(QStringLiteral("SELECT * FROM Readings ORDER BY ID"));
    auto ps = db->Prepare(QStringLiteral("SELECT * FROM Readings WHERE ID = ?"));
    // Close alone already cuts off the prepared statement; resetting db below also drops the
    // test's own reference.
    db->Close();
    EXPECT_THROW(ps->SelectSQL({1}), DatabaseException);
    EXPECT_THROW(db->BeginTransaction(), DatabaseException);
    EXPECT_THROW(db->LastRowID(), DatabaseException);
    db.reset();
    // The row set still answers for its current row, the reading of ID 1, without the database.
    EXPECT_EQ(rows->Column(QStringLiteral("Reading")).IntegerValue(), 120);
    // Editing and running a statement need the database, so they throw instead.
    EXPECT_THROW(rows->EditRow(), DatabaseException);
    EXPECT_THROW(ps->ExecuteSQL(), DatabaseException);
}

TEST_F(SQLite, WriteAheadLoggingIsOffUnlessAsked) {
    EXPECT_EQ(db->SelectSQL(QStringLiteral("PRAGMA journal_mode"))->ColumnAt(0).StringValue(),
              QStringLiteral("delete"));
    SQLiteDatabase wal{FolderItem(path())};
    // A second connection that asks for WAL switches the journal mode of the same file.
    wal.WriteAheadLogging = true;
    wal.Connect();
    EXPECT_EQ(wal.SelectSQL(QStringLiteral("PRAGMA journal_mode"))->ColumnAt(0).StringValue(), QStringLiteral("wal"));
}

// The backup is one committed moment of the database, taken while another connection holds it
// in any way it may: writing without committing, holding it whole (which makes the backup
// fail and say so), or keeping committed rows in its write-ahead log.
TEST_F(SQLite, BackupToHoldsOneCommittedMomentWhileAnotherConnectionWrites) {
    // A table name with a space and a doubled quote shows that the backup copies tables whose
    // names need quoting.
    db->ExecuteSQL(QStringLiteral("CREATE TABLE \"odd \"\"name\" (Note TEXT)"));
    db->ExecuteSQL(QStringLiteral("INSERT INTO \"odd \"\"name\" VALUES ('kept')"));
    const QString target = m_dir.filePath(QStringLiteral("copy.sqlite"));
    // Opens the copy with a connection of its own and returns each Reading in ID order, followed
    // by the odd table's note.
    const auto readings = [&] {
        SQLiteDatabase copy{FolderItem(target)};
        copy.Connect();
        QStringList values;
        auto rows = copy.SelectSQL(QStringLiteral("SELECT Reading FROM Readings ORDER BY ID"));
        for (const DatabaseRow& row : *rows)
            values << row.ColumnAt(0).StringValue();
        values << copy.SelectSQL(QStringLiteral("SELECT Note FROM \"odd \"\"name\""))->ColumnAt(0).StringValue();
        return values;
    };
    // Bytes 18 and 19 of an SQLite file header are its write and read format versions. An
    // unreadable target gives empty bytes, which never match.
    const auto header = [&] {
        QFile file(target);
        return file.open(QIODevice::ReadOnly) ? file.readAll().mid(18, 2) : QByteArray();
    };
    // Hidden files are listed too, so that journal, WAL and temporary files show up.
    const auto files = [&] { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); };
    const QByteArray rollbackJournal("\x01\x01", 2);

    auto other = open();
    // Row 1 is deleted but not committed when the backup is taken, so the copy still holds 120.
    other->BeginTransaction();
    other->ExecuteSQL(QStringLiteral("DELETE FROM Readings WHERE ID = 1"));
    db->BackupTo(FolderItem(target));
    EXPECT_EQ(readings(), (QStringList{"120", "145", "98", "kept"}));
    EXPECT_EQ(header(), rollbackJournal);
    other->RollbackTransaction();

    // A raw BEGIN EXCLUSIVE locks readers out as well, so this backup must fail. The target's
    // bytes are saved first to show that the old copy is left untouched.
    other->ExecuteSQL(QStringLiteral("BEGIN EXCLUSIVE"));
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QByteArray before = copy.readAll();
    copy.close();
    try {
        db->BackupTo(FolderItem(target));
        ADD_FAILURE() << "no IOException";
    } catch (const IOException& error) {
        EXPECT_EQ(error.Message, QStringLiteral("Cannot read %1: database is locked").arg(path()));
    }
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), before);
    copy.close();
    // No temporary or journal file is left behind after the failure.
    EXPECT_EQ(files(), (QStringList{"copy.sqlite", "store.sqlite"}));
    other->RollbackTransaction();

    other->ExecuteSQL(QStringLiteral("PRAGMA journal_mode=WAL"));
    // With automatic checkpoints off, the inserted row stays in the store's write-ahead log, and
    // the backup must still include it.
    other->ExecuteSQL(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
    other->ExecuteSQL(QStringLiteral("INSERT INTO Readings (DateTime, Reading) VALUES ('2025-03-09 07:00:00', 321)"));
    db->BackupTo(FolderItem(target));
    EXPECT_EQ(readings(), (QStringList{"120", "145", "98", "321", "kept"}));
    EXPECT_EQ(header(), rollbackJournal);
    // The source's -wal and -shm files stay beside it, while the copy has none of its own.
    EXPECT_EQ(files(), (QStringList{"copy.sqlite", "store.sqlite", "store.sqlite-shm", "store.sqlite-wal"}));

    // Never over its own file, and only while open.
    EXPECT_THROW(db->BackupTo(FolderItem(path())), IOException);
    // Four rows remain, the fixture's three plus the one written in WAL mode, so the refused
    // backup onto the store's own file changed nothing.
    EXPECT_EQ(count(), 4);
    db->Close();
    EXPECT_THROW(db->BackupTo(FolderItem(target)), IOException);
}

// A backup to a name as long as a folder allows: the temporary copy beside it fits too. The copy
// is marked as a backup not yet opened as a database, and differs in nothing else.
TEST_F(SQLite, BackupToTheLongestNameIsAMarkedWholeCopy) {
    // 248 letters b plus ".sqlite" make a name of 255 characters.
    const QString name = QString(255 - 7, QLatin1Char('b')) + QStringLiteral(".sqlite");
    const QString target = m_dir.filePath(name);
    db->BackupTo(FolderItem(target));

    // Only the copy and the store remain; no temporary file is left beside them.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{name, "store.sqlite"}));
    SQLiteDatabase copy{FolderItem(target)};
    copy.Connect();
    EXPECT_EQ(copy.SelectSQL(QStringLiteral("SELECT group_concat(Reading) FROM Readings"))->ColumnAt(0).StringValue(),
              QStringLiteral("120,145,98"));
    EXPECT_EQ(copy.SelectSQL(QStringLiteral("PRAGMA application_id"))->ColumnAt(0).IntegerValue(),
              SQLiteDatabase::UnopenedBackupMark);
    // The source itself is not marked.
    EXPECT_EQ(db->SelectSQL(QStringLiteral("PRAGMA application_id"))->ColumnAt(0).IntegerValue(), 0);

    // Each copy carries a tag of its own, which taking the mark off takes off too.
    const QString other = m_dir.filePath(QStringLiteral("other.sqlite"));
    db->BackupTo(FolderItem(other));
    SQLiteDatabase second{FolderItem(other)};
    second.Connect();
    // The tag is read from the first copy; the second copy's tag differs, and the source's
    // user_version stays 0.
    const qint64 tag = copy.SelectSQL(QStringLiteral("PRAGMA user_version"))->ColumnAt(0).IntegerValue();
    EXPECT_NE(tag, 0);
    EXPECT_NE(second.SelectSQL(QStringLiteral("PRAGMA user_version"))->ColumnAt(0).IntegerValue(), tag);
    EXPECT_EQ(db->SelectSQL(QStringLiteral("PRAGMA user_version"))->ColumnAt(0).IntegerValue(), 0);
    // ClearBackupMark returns true when it removed a mark, and it zeroes both application_id and
    // user_version.
    EXPECT_TRUE(second.ClearBackupMark());
    EXPECT_EQ(second
                  .SelectSQL(QStringLiteral("SELECT (SELECT application_id FROM pragma_application_id) || ' ' || "
                                            "(SELECT user_version FROM pragma_user_version)"))
                  ->ColumnAt(0)
                  .StringValue(),
              QStringLiteral("0 0"));
    // A second clear finds no mark and returns false.
    EXPECT_FALSE(second.ClearBackupMark());
}

// Queries read their rows through SQLite directly; statements that are no SELECT go through
// QtSql. Both must hand over the same columns, types, values and bound parameters.
TEST_F(SQLite, QueriesReadTheSameAsThroughQtSql) {
    // An extra row of edge values, which gets ID 4: empty text, a negative number, non-ASCII text
    // with quotes, a very large double and an empty blob.
    db->ExecuteSQL(QStringLiteral("INSERT INTO Readings (DateTime, Reading, Meal, Ratio, Photo) VALUES "
                                  "('', -7, 'Größe \"ü\"', 1e300, x'')"));
    struct Case {
        QString select;
        QVariantList values;
    };
    // The cases cover every column, then aliases and an expression with a NULL literal, then four
    // kinds of bound values. The last case binds bare placeholders: a null and an empty string, a
    // bool, a value beyond 32 bits (2^40), bytes and an invalid QVariant.
    const Case cases[] = {
        {QStringLiteral("SELECT * FROM Readings ORDER BY ID"), {}},
        {QStringLiteral("SELECT Reading AS Value, ID, \"Meal\", Ratio * 2, NULL AS Nil FROM Readings ORDER BY ID"), {}},
        {QStringLiteral("SELECT ID FROM Readings WHERE Meal = ? OR Reading > ? OR Ratio = ? OR DateTime IS ? "
                        "ORDER BY ID"),
         {QStringLiteral("After"), 140, 1.5, QVariant(QString())}},
        {QStringLiteral("SELECT ?, ?, ?, ?, ?, ?"),
         {QString(), QStringLiteral(""), true, qlonglong(1) << 40, QByteArray("\x01\x02", 2), QVariant()}},
    };
    for (const Case& c : cases) {
        auto direct = db->SelectSQL(c.select, c.values);
        // The WITH prefix leaves the rows unchanged but means the statement no longer starts with
        // SELECT. The same query is therefore read through QtSql and compared with the direct
        // read.
        auto throughQt = db->SelectSQL(QStringLiteral("WITH unused AS (SELECT 1) ") + c.select, c.values);
        ASSERT_EQ(direct->ColumnCount(), throughQt->ColumnCount()) << c.select.toStdString();
        ASSERT_EQ(direct->RowCount(), throughQt->RowCount()) << c.select.toStdString();
        for (int i = 0; i < direct->ColumnCount(); ++i) {
            EXPECT_EQ(direct->ColumnAt(i).Name(), throughQt->ColumnAt(i).Name()) << c.select.toStdString();
            EXPECT_EQ(direct->ColumnType(i), throughQt->ColumnType(i)) << c.select.toStdString() << " column " << i;
        }
        for (qint64 r = 0; r < direct->RowCount(); ++r) {
            for (int i = 0; i < direct->ColumnCount(); ++i) {
                const QVariant a = direct->ValueAt(r, i);
                const QVariant b = throughQt->ValueAt(r, i);
                // Type ids are compared as well as values, since QVariant equality alone can treat
                // different numeric types as equal.
                EXPECT_EQ(a.typeId(), b.typeId()) << c.select.toStdString() << " row " << r << " column " << i;
                EXPECT_EQ(a, b) << c.select.toStdString() << " row " << r << " column " << i;
                EXPECT_EQ(direct->StringValueAt(r, i), throughQt->StringValueAt(r, i));
            }
        }
    }

    // Reading by position leaves the cursor where it was; outside the rows there is nothing.
    auto rows = db->SelectSQL(QStringLiteral("SELECT ID, Meal FROM Readings ORDER BY ID"));
    // Row index 3 is the extra row inserted at the start of this test.
    EXPECT_EQ(rows->StringValueAt(3, 1), QStringLiteral("Größe \"ü\""));
    EXPECT_EQ(rows->ValueAt(1, 0), QVariant(qlonglong(2)));
    EXPECT_EQ(rows->Column(QStringLiteral("ID")).IntegerValue(), 1);
    // Row 4 is one past the four rows and column 2 one past the two columns; both give an invalid
    // QVariant instead of throwing, unlike ColumnIndex for an unknown name.
    EXPECT_FALSE(rows->ValueAt(4, 0).isValid());
    EXPECT_FALSE(rows->ValueAt(0, 2).isValid());
    // Lookup by name ignores case here too.
    EXPECT_EQ(rows->ColumnIndex(QStringLiteral("meal")), 1);
    EXPECT_THROW(rows->ColumnIndex(QStringLiteral("Nothing")), DatabaseException);

    // A cell's text as UTF-8 is the text's own bytes (plain ASCII handed over where it lies),
    // each followed by a NUL, whatever the stored kind.
    auto texts = db->SelectSQL(QStringLiteral(
        "SELECT 'plain', 'Größe', CAST(x'FF41' AS TEXT), '', NULL, 7, 2.5, x'C3A9', 'a' || char(0) || 'b'"));
    // The columns mix plain ASCII, non-ASCII text, a blob cast to text, an empty string, a NULL,
    // two numbers, a blob and text with a NUL inside.
    for (int i = 0; i < texts->ColumnCount(); ++i) {
        const QByteArray utf8 = texts->Utf8StringValueAt(0, i);
        EXPECT_EQ(utf8, texts->StringValueAt(0, i).toUtf8()) << "column " << i;
        // Reading one byte past size relies on the returned buffer being NUL-terminated, which the
        // test requires for every column.
        EXPECT_EQ(utf8.constData()[utf8.size()], '\0') << "column " << i;
    }
    rows->Close();
    // After Close, reads by position give nothing rather than throwing.
    EXPECT_FALSE(rows->ValueAt(0, 0).isValid());
    EXPECT_TRUE(rows->Utf8StringValueAt(0, 1).isEmpty());
}

// A query may keep only some of its columns: exactly the named ones (case ignored), in the
// result's order, with their types and values, whether SQLite or QtSql reads the rows, from the
// database and from a prepared statement.
TEST_F(SQLite, SelectSQLColumnsKeepsTheNamedColumnsOnly) {
    const QString select = QStringLiteral("SELECT * FROM Readings WHERE Reading > ? ORDER BY ID");
    // Names match ignoring case; NotThere is absent from the result and is dropped without an
    // error.
    const QStringList wanted = {QStringLiteral("reading"), QStringLiteral("ID"), QStringLiteral("NotThere")};
    auto statement = db->Prepare(select);
    statement->Bind(0, 100);
    // The same selection goes through three paths: the direct SQLite read, the QtSql read forced
    // by the WITH prefix, and a prepared statement with 100 bound.
    const std::shared_ptr<RowSet> results[] = {
        db->SelectSQLColumns(select, wanted, {100}),
        db->SelectSQLColumns(QStringLiteral("WITH unused AS (SELECT 1) ") + select, wanted, {100}),
        statement->SelectSQLColumns(wanted),
    };
    auto all = db->SelectSQL(select, {100});
    for (const auto& rows : results) {
        ASSERT_EQ(rows->ColumnCount(), 2);
        // The kept columns follow the result's order, ID before Reading, not the order in which
        // they were asked for.
        EXPECT_EQ(rows->ColumnAt(0).Name(), QStringLiteral("ID"));
        EXPECT_EQ(rows->ColumnAt(1).Name(), QStringLiteral("Reading"));
        EXPECT_EQ(rows->ColumnType(1), all->ColumnType(all->ColumnIndex(QStringLiteral("Reading"))));
        ASSERT_EQ(rows->RowCount(), 2);
        // Reading > 100 keeps rows 1 and 2, with readings 120 and 145.
        EXPECT_EQ(rows->ValueAt(0, 1), QVariant(qlonglong(120)));
        EXPECT_EQ(rows->ValueAt(1, 0), QVariant(qlonglong(2)));
        // A column that was not asked for is absent from the kept set.
        EXPECT_THROW(rows->ColumnIndex(QStringLiteral("Meal")), DatabaseException);
    }

    // Nothing named: the rows are counted, with no columns.
    auto none = db->SelectSQLColumns(select, {}, {100});
    // With no names asked for, the statement still runs and its two rows are counted.
    EXPECT_EQ(none->ColumnCount(), 0);
    EXPECT_EQ(none->RowCount(), 2);
}
