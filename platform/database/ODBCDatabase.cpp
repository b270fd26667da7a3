/*
 * Implements the ODBC kind. The connection is opened from DataSource. Column and table listings
 * come from QtSql's own catalog calls (record, primaryIndex, tables) rather than from SQL, and
 * every name the driver returns is cut at the first NUL. LastInsertedRowID picks its query from
 * the DBMS type the driver reports.
 */
#include "platform/database/ODBCDatabase.h"

#include "platform/database/ColumnType.h"
#include "platform/database/ODBCPreparedStatement.h"
#include "platform/database/RowData.h"
#include "platform/database/RowSet.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>

namespace platform {

namespace {

// The ODBC driver reports kinds, not declared names; these are the names for them.
QString typeNameOfField(const QSqlField& field) {
    // Types are mapped by the Qt type of the field. A string with a positive length reads as
    // VARCHAR, otherwise as TEXT. Other types give an empty name.
    switch (field.metaType().id()) {
    case QMetaType::Int:
        return QStringLiteral("INTEGER");
    case QMetaType::LongLong:
        return QStringLiteral("BIGINT");
    case QMetaType::Double:
        return QStringLiteral("DOUBLE");
    case QMetaType::Bool:
        return QStringLiteral("BOOLEAN");
    case QMetaType::QString:
        return field.length() > 0 ? QStringLiteral("VARCHAR") : QStringLiteral("TEXT");
    case QMetaType::QByteArray:
        return QStringLiteral("BLOB");
    case QMetaType::QDate:
        return QStringLiteral("DATE");
    case QMetaType::QTime:
        return QStringLiteral("TIME");
    case QMetaType::QDateTime:
        return QStringLiteral("TIMESTAMP");
    default:
        return {};
    }
}

// Some drivers (the SQLite ODBC driver among them) hand back names followed by a NUL and
// whatever bytes lay after it in their buffer. The name ends at the NUL.
QString nameUpToNul(const QString& name) {
    // For example, "Name\0xyz" becomes "Name"; a name with no NUL is returned unchanged.
    const qsizetype end = name.indexOf(QChar(u'\0'));
    return end < 0 ? name : name.left(end);
}

} // namespace

void ODBCDatabase::configure(QSqlDatabase& connection) {
    // QODBC reads the database name as the data source name or connection string.
    connection.setDatabaseName(DataSource);
    connection.setHostName(Host);
    connection.setUserName(UserName);
    connection.setPassword(Password);
}

std::shared_ptr<PreparedStatement> ODBCDatabase::makeStatement(const QString& sql) {
    return std::make_shared<ODBCPreparedStatement>(link(), sql);
}

std::shared_ptr<RowSet> ODBCDatabase::listColumns(const QString& schema, const QString& table) {
    // The schema and table are joined with a dot and left unquoted.
    const QString name = schema.isEmpty() ? table : schema + QLatin1Char('.') + table;
    // Passing false fetches the already open connection by name without trying to open it.
    const QSqlDatabase connection = QSqlDatabase::database(connectionName(), false);
    const QSqlRecord record = connection.record(name);
    const QSqlIndex index = connection.primaryIndex(name);
    QStringList key;
    // Key names are cut at the NUL too, so contains compares them with field names in the same
    // form.
    for (int i = 0; i < index.count(); ++i)
        key.append(nameUpToNul(index.fieldName(i)));
    QList<QVariantList> rows;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        // NotNull is true only for a field reported as Required; an unknown status counts as
        // nullable. A negative length becomes 0.
        rows.append({nameUpToNul(field.name()), columnTypeCode(typeNameOfField(field)),
                     key.contains(nameUpToNul(field.name())), field.requiredStatus() == QSqlField::Required,
                     qint64(std::max(0, field.length())), qint64(i)});
    }
    return makeRowSet({QStringLiteral("ColumnName"), QStringLiteral("FieldType"), QStringLiteral("IsPrimary"),
                       QStringLiteral("NotNull"), QStringLiteral("Length"), QStringLiteral("cid")},
                      {ColumnType::String, ColumnType::Integer, ColumnType::Boolean, ColumnType::Boolean,
                       ColumnType::Integer, ColumnType::Integer},
                      rows);
}

std::shared_ptr<RowSet> ODBCDatabase::listTables() {
    QList<QVariantList> rows;
    // QSqlDatabase::tables() lists user tables by default.
    for (const QString& table : QSqlDatabase::database(connectionName(), false).tables())
        rows.append({nameUpToNul(table)});
    return makeRowSet({QStringLiteral("TableName")}, {ColumnType::String}, rows);
}

void ODBCDatabase::describeColumns(const QSqlRecord& record, QList<detail::ColumnInfo>& columns) {
    // The base fills the descriptions first; then the NUL tail is cut from the name, table and
    // origin.
    Database::describeColumns(record, columns);
    for (detail::ColumnInfo& column : columns) {
        column.name = nameUpToNul(column.name);
        column.table = nameUpToNul(column.table);
        column.origin = nameUpToNul(column.origin);
    }
}

qint64 ODBCDatabase::LastInsertedRowID() {
    QString sql;
    switch (QSqlDatabase::database(connectionName(), false).driver()->dbmsType()) {
    case QSqlDriver::MySqlServer:
        sql = QStringLiteral("SELECT LAST_INSERT_ID()");
        break;
    case QSqlDriver::PostgreSQL:
        sql = QStringLiteral("SELECT lastval()");
        break;
    case QSqlDriver::MSSqlServer:
    case QSqlDriver::Sybase:
        sql = QStringLiteral("SELECT @@IDENTITY");
        break;
    default:
        // SQLite and any DBMS type the driver does not identify fall through to
        // last_insert_rowid().
        sql = QStringLiteral("SELECT last_insert_rowid()");
        break;
    }
    return SelectSQL(sql)->ColumnAt(0).IntegerValue();
}

} // namespace platform
