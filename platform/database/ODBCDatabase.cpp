#include "platform/database/ODBCDatabase.h"

#include "platform/database/ColumnType.h"
#include "platform/database/ODBCPreparedStatement.h"

#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>

namespace platform {

namespace {

// The ODBC driver reports kinds, not declared names; these are the names for them.
QString typeNameOfField(const QSqlField& field) {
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

} // namespace

void ODBCDatabase::configure(QSqlDatabase& connection) {
    connection.setDatabaseName(DataSource);
    connection.setHostName(Host);
    connection.setUserName(UserName);
    connection.setPassword(Password);
}

std::shared_ptr<PreparedStatement> ODBCDatabase::makeStatement(const QString& sql) {
    return std::make_shared<ODBCPreparedStatement>(link(), sql);
}

std::shared_ptr<RowSet> ODBCDatabase::listColumns(const QString& schema, const QString& table) {
    const QString name = schema.isEmpty() ? table : schema + QLatin1Char('.') + table;
    const QSqlDatabase connection = QSqlDatabase::database(connectionName(), false);
    const QSqlRecord record = connection.record(name);
    const QSqlIndex key = connection.primaryIndex(name);
    QList<QVariantList> rows;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        rows.append({field.name(), columnTypeCode(typeNameOfField(field)), key.contains(field.name()),
                     field.requiredStatus() == QSqlField::Required, qint64(std::max(0, field.length())), qint64(i)});
    }
    return makeRowSet({QStringLiteral("ColumnName"), QStringLiteral("FieldType"), QStringLiteral("IsPrimary"),
                       QStringLiteral("NotNull"), QStringLiteral("Length"), QStringLiteral("cid")},
                      {ColumnType::String, ColumnType::Integer, ColumnType::Boolean, ColumnType::Boolean,
                       ColumnType::Integer, ColumnType::Integer},
                      rows);
}

std::shared_ptr<RowSet> ODBCDatabase::listTables() {
    QList<QVariantList> rows;
    for (const QString& table : QSqlDatabase::database(connectionName(), false).tables())
        rows.append({table});
    return makeRowSet({QStringLiteral("TableName")}, {ColumnType::String}, rows);
}

} // namespace platform
