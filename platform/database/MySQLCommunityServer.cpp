/*
 * Connects through QMYSQL and lists tables and columns from information_schema with bound
 * parameters. It reads result column types straight from the client library: serverColumnTypes
 * takes the driver's handle and gets MYSQL_RES field descriptions from it. For a prepared
 * statement, those come from the statement's result metadata. It maps each field's type and
 * character set to a type name, and columnTypeCode turns that name into a code. Identifiers are
 * quoted with backticks.
 */
#include "platform/database/MySQLCommunityServer.h"

#include "platform/database/ColumnType.h"
#include "platform/database/MySQLPreparedStatement.h"
#include "platform/database/RowData.h"
#include "platform/database/ServerHandle.h"

#include <QSqlDatabase>
#include <memory>
#include <mysql.h>

namespace platform {

namespace {

// The character set number the server gives columns of bytes rather than text.
constexpr unsigned int binaryCharset = 63;

// The type name of a result column from the client library's field type; the large object
// and string types carry text or bytes, which the column's character set tells apart.
QString typeNameOfField(const MYSQL_FIELD& field) {
    // Character set 63 marks bytes. A blob-type field with it reads "BLOB", and the same field
    // with a text character set reads "TEXT"; VARCHAR and CHAR are split the same way.
    const bool bytes = field.charsetnr == binaryCharset;
    switch (field.type) {
    case MYSQL_TYPE_TINY:
        return QStringLiteral("TINYINT");
    case MYSQL_TYPE_SHORT:
    // YEAR is reported as SMALLINT, and INT24 (MEDIUMINT) is reported as INT.
    case MYSQL_TYPE_YEAR:
        return QStringLiteral("SMALLINT");
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
        return QStringLiteral("INT");
    case MYSQL_TYPE_FLOAT:
        return QStringLiteral("FLOAT");
    case MYSQL_TYPE_DOUBLE:
        return QStringLiteral("DOUBLE");
    case MYSQL_TYPE_TIMESTAMP:
        return QStringLiteral("TIMESTAMP");
    case MYSQL_TYPE_LONGLONG:
        return QStringLiteral("BIGINT");
    case MYSQL_TYPE_DATE:
        return QStringLiteral("DATE");
    case MYSQL_TYPE_TIME:
        return QStringLiteral("TIME");
    case MYSQL_TYPE_DATETIME:
        return QStringLiteral("DATETIME");
    case MYSQL_TYPE_BIT:
        return QStringLiteral("BIT");
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return QStringLiteral("DECIMAL");
    case MYSQL_TYPE_VARCHAR:
    case MYSQL_TYPE_VAR_STRING:
        return bytes ? QStringLiteral("VARBINARY") : QStringLiteral("VARCHAR");
    case MYSQL_TYPE_STRING:
        return bytes ? QStringLiteral("BINARY") : QStringLiteral("CHAR");
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
        return bytes ? QStringLiteral("BLOB") : QStringLiteral("TEXT");
    default:
        // Any unmapped field type gives an empty name, which typesOfFields turns into -1.
        return {};
    }
}

// Returns one code per field in result order; an absent fields array gives an empty list.
QList<int> typesOfFields(MYSQL_RES* result) {
    QList<int> types;
    const unsigned int count = mysql_num_fields(result);
    const MYSQL_FIELD* fields = mysql_fetch_fields(result);
    for (unsigned int i = 0; fields && i < count; ++i) {
        const QString typeName = typeNameOfField(fields[i]);
        types.append(typeName.isEmpty() ? -1 : columnTypeCode(typeName));
    }
    return types;
}

} // namespace

void MySQLCommunityServer::configure(QSqlDatabase& connection) {
    connection.setHostName(Host);
    // Port defaults to 3306 in the class.
    connection.setPort(Port);
    connection.setDatabaseName(DatabaseName);
    connection.setUserName(UserName);
    connection.setPassword(Password);
    // Found rows rather than changed rows, so saving an unchanged row still finds it.
    connection.setConnectOptions(QStringLiteral("CLIENT_FOUND_ROWS;MYSQL_OPT_CONNECT_TIMEOUT=10"));
}

qint64 MySQLCommunityServer::LastInsertedRowID() {
    // LAST_INSERT_ID() is kept per connection by the server, so this must run on the same
    // connection as the INSERT.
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
    // With no schema, the search is limited to the connection's current database. A table that is
    // not found gives an empty listing here.
    auto info =
        schema.isEmpty()
            ? run(columns + QStringLiteral("WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                                           "ORDER BY ORDINAL_POSITION"),
                  {table}, true)
            : run(columns + QStringLiteral("WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION"),
                  {schema, table}, true);
    QList<QVariantList> rows;
    qint64 cid = 0;
    // IsPrimary is true when COLUMN_KEY is "PRI", and NotNull is true when IS_NULLABLE is "NO".
    // Length is CHARACTER_MAXIMUM_LENGTH when it is positive; otherwise declaredTypeLength reads
    // it from the full COLUMN_TYPE text. cid counts from 0 in ordinal order.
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
    // Only base tables of the current database are listed, so views are left out.
    return run(QStringLiteral("SELECT TABLE_NAME AS TableName FROM information_schema.TABLES "
                              "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME"),
               {}, true);
}

QString MySQLCommunityServer::quotePart(const QString& part) const {
    QString quoted = part;
    // Backticks inside the name are doubled: a`b becomes `a``b`.
    quoted.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}

QString MySQLCommunityServer::insertDefaultsSql(const QString& quotedTable) const {
    // MySQL accepts an empty column list with empty VALUES, which fills every column with its
    // default.
    return QStringLiteral("INSERT INTO %1 () VALUES ()").arg(quotedTable);
}

QList<int> MySQLCommunityServer::serverColumnTypes(const QVariant& resultHandle) const {
    // QMYSQL's handle is the client library's own: the result of a plain query, or for a
    // prepared one its result description or the statement itself.
    if (detail::holdsClientObject<MYSQL_RES>(resultHandle)) {
        MYSQL_RES* result = detail::clientObject<MYSQL_RES>(resultHandle);
        return result ? typesOfFields(result) : QList<int>();
    }
    if (detail::holdsClientObject<MYSQL_STMT>(resultHandle)) {
        MYSQL_STMT* statement = detail::clientObject<MYSQL_STMT>(resultHandle);
        std::unique_ptr<MYSQL_RES, void (*)(MYSQL_RES*)> description(
            statement ? mysql_stmt_result_metadata(statement) : nullptr, mysql_free_result);
        return description ? typesOfFields(description.get()) : QList<int>();
    }
    detail::noteUnreadServerHandle(driverName(), resultHandle);
    return {};
}

} // namespace platform
