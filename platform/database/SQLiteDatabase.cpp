#include "platform/database/SQLiteDatabase.h"

#include "platform/database/ColumnType.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/RowData.h"
#include "platform/database/SQLitePreparedStatement.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlRecord>

#include <cmath>

namespace platform {

namespace {
// SQLite's result code for a file that cannot be opened.
constexpr int sqliteCantOpen = 14;
} // namespace

void SQLiteDatabase::Connect() {
    if (!DatabaseFile.isNull() && (!DatabaseFile.Exists() || DatabaseFile.IsFolder())) {
        Close();
        throw DatabaseException(QStringLiteral("unable to open database file"), sqliteCantOpen);
    }
    Database::Connect();
}

void SQLiteDatabase::CreateDatabase() {
    if (!DatabaseFile.isNull() && DatabaseFile.IsFolder()) {
        Close();
        throw DatabaseException(QStringLiteral("unable to open database file"), sqliteCantOpen);
    }
    // QSQLITE makes a missing file when it opens; Connect refuses one before that.
    Database::Connect();
}

void SQLiteDatabase::configure(QSqlDatabase& connection) {
    connection.setDatabaseName(DatabaseFile.isNull() ? QStringLiteral(":memory:") : DatabaseFile.NativePath());
    const int milliseconds = Timeout > 0 ? static_cast<int>(std::lround(Timeout * 1000)) : 0;
    connection.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(milliseconds));
}

void SQLiteDatabase::afterOpen() {
    // SQLite opens any file lazily; reading the schema proves it is a database.
    run(QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, true);
    if (WriteAheadLogging)
        run(QStringLiteral("PRAGMA journal_mode=WAL"), {}, true);
}

DatabaseException SQLiteDatabase::errorFrom(const QSqlError& error) const {
    // The primary result code (5 for a busy store, 19 for a broken constraint), whichever
    // extended code the driver passed on.
    DatabaseException exception = Database::errorFrom(error);
    exception.ErrorNumber &= 0xFF;
    return exception;
}

QString SQLiteDatabase::placeholderSql(const QString& sql, QVariantList& values) const {
    for (QVariant& value : values) {
        if (value.isNull())
            continue;
        switch (value.typeId()) {
        case QMetaType::QDateTime:
            value = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            break;
        case QMetaType::QDate:
            value = value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
            break;
        case QMetaType::QTime:
            value = value.toTime().toString(QStringLiteral("HH:mm:ss"));
            break;
        default:
            break;
        }
    }
    return sql;
}

qint64 SQLiteDatabase::LastRowID() {
    auto rows = SelectSQL(QStringLiteral("SELECT last_insert_rowid()"));
    return rows->ColumnAt(0).IntegerValue();
}

std::shared_ptr<PreparedStatement> SQLiteDatabase::makeStatement(const QString& sql) {
    return std::make_shared<SQLitePreparedStatement>(link(), sql);
}

std::shared_ptr<RowSet> SQLiteDatabase::listColumns(const QString& schema, const QString& table) {
    // The table-valued form of the pragma takes its names as bound values.
    auto info =
        schema.isEmpty()
            ? run(QStringLiteral("SELECT cid, name, type, \"notnull\", pk FROM pragma_table_info(?)"), {table}, true)
            : run(QStringLiteral("SELECT cid, name, type, \"notnull\", pk FROM pragma_table_info(?, ?)"),
                  {table, schema}, true);
    QList<QVariantList> rows;
    for (const DatabaseRow& column : *info) {
        const QString declared = column.Column(QStringLiteral("type")).StringValue();
        rows.append({column.Column(QStringLiteral("name")).StringValue(), columnTypeCode(declared),
                     column.Column(QStringLiteral("pk")).IntegerValue() > 0,
                     column.Column(QStringLiteral("notnull")).IntegerValue() != 0, declaredTypeLength(declared),
                     column.Column(QStringLiteral("cid")).IntegerValue()});
    }
    return makeRowSet({QStringLiteral("ColumnName"), QStringLiteral("FieldType"), QStringLiteral("IsPrimary"),
                       QStringLiteral("NotNull"), QStringLiteral("Length"), QStringLiteral("cid")},
                      {ColumnType::String, ColumnType::Integer, ColumnType::Boolean, ColumnType::Boolean,
                       ColumnType::Integer, ColumnType::Integer},
                      rows);
}

std::shared_ptr<RowSet> SQLiteDatabase::listTables() {
    return run(QStringLiteral("SELECT name AS TableName FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                              "'sqlite\\_%' ESCAPE '\\' ORDER BY name"),
               {}, true);
}

QString SQLiteDatabase::quotePart(const QString& part) const {
    return Database::quotePart(part);
}

void SQLiteDatabase::describeColumns(const QSqlRecord& record, QList<detail::ColumnInfo>& columns) {
    // QSQLITE names the table each result column comes from; its declared types come from the
    // table's own listing, asked once per table (and not for that listing itself).
    if (m_describing)
        return;
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(m_describing);
    QHash<QString, QHash<QString, int>> declared;
    for (int i = 0; i < record.count() && i < columns.size(); ++i) {
        const QString table = record.field(i).tableName();
        columns[i].table = table;
        if (table.isEmpty())
            continue;
        const QString key = table.toLower();
        if (!declared.contains(key)) {
            QHash<QString, int> types;
            auto info = run(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table}, true);
            for (const DatabaseRow& column : *info)
                types.insert(column.Column(QStringLiteral("name")).StringValue().toLower(),
                             columnTypeCode(column.Column(QStringLiteral("type")).StringValue()));
            declared.insert(key, types);
        }
        const auto found = declared[key].constFind(columns[i].name.toLower());
        if (found != declared[key].constEnd())
            columns[i].declaredType = found.value();
    }
}

} // namespace platform
