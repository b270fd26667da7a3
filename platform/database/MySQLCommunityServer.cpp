#include "platform/database/MySQLCommunityServer.h"

#include "platform/database/ColumnType.h"
#include "platform/database/MySQLPreparedStatement.h"
#include "platform/database/RowData.h"

#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlRecord>

namespace platform {

namespace {

// The type name of a result column from the client library's field type code; the large
// object codes carry text or bytes, which the value's kind tells apart.
QString typeNameOfField(const QSqlField& field) {
    const bool bytes = field.metaType().id() == QMetaType::QByteArray;
    switch (field.typeID()) {
    case 1:
        return QStringLiteral("TINYINT");
    case 2:
    case 13:
        return QStringLiteral("SMALLINT");
    case 3:
    case 9:
        return QStringLiteral("INT");
    case 4:
        return QStringLiteral("FLOAT");
    case 5:
        return QStringLiteral("DOUBLE");
    case 7:
        return QStringLiteral("TIMESTAMP");
    case 8:
        return QStringLiteral("BIGINT");
    case 10:
        return QStringLiteral("DATE");
    case 11:
        return QStringLiteral("TIME");
    case 12:
        return QStringLiteral("DATETIME");
    case 16:
        return QStringLiteral("BIT");
    case 0:
    case 246:
        return QStringLiteral("DECIMAL");
    case 15:
    case 253:
        return bytes ? QStringLiteral("VARBINARY") : QStringLiteral("VARCHAR");
    case 254:
        return bytes ? QStringLiteral("BINARY") : QStringLiteral("CHAR");
    case 249:
    case 250:
    case 251:
    case 252:
        return bytes ? QStringLiteral("BLOB") : QStringLiteral("TEXT");
    default:
        return {};
    }
}

} // namespace

void MySQLCommunityServer::configure(QSqlDatabase& connection) {
    connection.setHostName(Host);
    connection.setPort(Port);
    connection.setDatabaseName(DatabaseName);
    connection.setUserName(UserName);
    connection.setPassword(Password);
    // Found rows rather than changed rows, so saving an unchanged row still finds it.
    connection.setConnectOptions(QStringLiteral("CLIENT_FOUND_ROWS;MYSQL_OPT_CONNECT_TIMEOUT=10"));
}

qint64 MySQLCommunityServer::LastInsertedRowID() {
    auto rows = SelectSQL(QStringLiteral("SELECT LAST_INSERT_ID()"));
    return rows->ColumnAt(0).IntegerValue();
}

std::shared_ptr<PreparedStatement> MySQLCommunityServer::makeStatement(const QString& sql) {
    return std::make_shared<MySQLPreparedStatement>(link(), sql);
}

std::shared_ptr<RowSet> MySQLCommunityServer::listColumns(const QString& schema, const QString& table) {
    const QString columns = QStringLiteral(
        "SELECT COLUMN_NAME AS name, DATA_TYPE AS datatype, COLUMN_TYPE AS columntype, IS_NULLABLE AS nullable, "
        "COLUMN_KEY AS colkey, CHARACTER_MAXIMUM_LENGTH AS charlength FROM information_schema.COLUMNS ");
    auto info =
        schema.isEmpty()
            ? run(columns + QStringLiteral("WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                                           "ORDER BY ORDINAL_POSITION"),
                  {table}, true)
            : run(columns + QStringLiteral("WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION"),
                  {schema, table}, true);
    QList<QVariantList> rows;
    qint64 cid = 0;
    for (const DatabaseRow& column : *info) {
        const qint64 charLength = column.Column(QStringLiteral("charlength")).IntegerValue();
        rows.append({column.Column(QStringLiteral("name")).StringValue(),
                     columnTypeCode(column.Column(QStringLiteral("datatype")).StringValue()),
                     column.Column(QStringLiteral("colkey")).StringValue() == QLatin1String("PRI"),
                     column.Column(QStringLiteral("nullable")).StringValue() == QLatin1String("NO"),
                     charLength > 0 ? charLength
                                    : declaredTypeLength(column.Column(QStringLiteral("columntype")).StringValue()),
                     cid++});
    }
    return makeRowSet({QStringLiteral("ColumnName"), QStringLiteral("FieldType"), QStringLiteral("IsPrimary"),
                       QStringLiteral("NotNull"), QStringLiteral("Length"), QStringLiteral("cid")},
                      {ColumnType::String, ColumnType::Integer, ColumnType::Boolean, ColumnType::Boolean,
                       ColumnType::Integer, ColumnType::Integer},
                      rows);
}

std::shared_ptr<RowSet> MySQLCommunityServer::listTables() {
    return run(QStringLiteral("SELECT TABLE_NAME AS TableName FROM information_schema.TABLES "
                              "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME"),
               {}, true);
}

QString MySQLCommunityServer::quotePart(const QString& part) const {
    QString quoted = part;
    quoted.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}

QString MySQLCommunityServer::insertDefaultsSql(const QString& quotedTable) const {
    return QStringLiteral("INSERT INTO %1 () VALUES ()").arg(quotedTable);
}

void MySQLCommunityServer::describeColumns(const QSqlRecord& record, QList<detail::ColumnInfo>& columns) {
    Database::describeColumns(record, columns);
    for (int i = 0; i < record.count() && i < columns.size(); ++i) {
        const QString typeName = typeNameOfField(record.field(i));
        if (!typeName.isEmpty())
            columns[i].declaredType = columnTypeCode(typeName);
    }
}

} // namespace platform
