/*
 * Connects to PostgreSQL through QPSQL and fits the shared Database layer to it. configure sets up
 * the connection before it opens. placeholderSql rewrites "$n" placeholders into the "?" form and
 * reorders the values to match. listColumns and listTables read the server's catalogs through run.
 * serverColumnTypes reads column type ids from the libpq result the driver holds and maps them by
 * name to column type codes.
 */
#include "platform/database/PostgreSQLDatabase.h"

#include "platform/database/ColumnType.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/PostgreSQLPreparedStatement.h"
#include "platform/database/RowData.h"
#include "platform/database/ServerHandle.h"

#include <QHash>
#include <QSqlDatabase>
#include <libpq-fe.h>

// libpq declares its result and nothing more of it.
Q_DECLARE_OPAQUE_POINTER(PGresult*)

namespace platform {

namespace {

// The server's type names of the built-in type ids a result column may carry.
QString typeNameOfOid(int oid) {
    // Only these ids get a name. Any other id gives an empty string (the default of QHash::value),
    // which serverColumnTypes turns into -1.
    static const QHash<int, QString> names = {
        {16, QStringLiteral("bool")},        {17, QStringLiteral("bytea")},         {18, QStringLiteral("char")},
        {19, QStringLiteral("name")},        {20, QStringLiteral("int8")},          {21, QStringLiteral("int2")},
        {23, QStringLiteral("int4")},        {25, QStringLiteral("text")},          {700, QStringLiteral("float4")},
        {701, QStringLiteral("float8")},     {790, QStringLiteral("money")},        {1042, QStringLiteral("bpchar")},
        {1043, QStringLiteral("varchar")},   {1082, QStringLiteral("date")},        {1083, QStringLiteral("time")},
        {1114, QStringLiteral("timestamp")}, {1184, QStringLiteral("timestamptz")}, {1266, QStringLiteral("timetz")},
        {1700, QStringLiteral("numeric")},
    };
    return names.value(oid);
}

// These are the characters that can end a name, so a "$" right after one, as in "a$1", belongs to
// the name and is not a placeholder.
bool isIdentifierChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

} // namespace

void PostgreSQLDatabase::configure(QSqlDatabase& connection) {
    connection.setHostName(Host);
    connection.setPort(Port);
    connection.setDatabaseName(DatabaseName);
    connection.setUserName(UserName);
    connection.setPassword(Password);
    // QPSQL passes this libpq option through, in seconds, so a host that never answers fails
    // instead of waiting.
    connection.setConnectOptions(QStringLiteral("connect_timeout=10"));
}

QString PostgreSQLDatabase::placeholderSql(const QString& sql, QVariantList& values) const {
    // "$n" placeholders become "?" in the order they appear, with their values put in that
    // order, so a number may be used twice or out of order. Quoted texts, quoted names,
    // dollar-quoted bodies and comments are left alone.
    QString out;
    // ordered gets one value for each "?" written, so its length is the number of "$n"
    // occurrences, not the number of distinct numbers.
    QVariantList ordered;
    bool anyNumbered = false;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        // Inside a quoted text or name, a doubled quote ('' or "") is an escaped quote and does
        // not end it. A quote that is never closed runs to the end of the text.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype start = i++;
            while (i < n) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out += sql.mid(start, i - start);
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? n : end;
            out += sql.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += sql.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('$') && (i == 0 || !isIdentifierChar(sql[i - 1]))) {
            qsizetype j = i + 1;
            while (j < n && sql[j].isDigit())
                ++j;
            if (j > i + 1) {
                // "$2" reads the number 2 and takes values[1]; a number past the end of values
                // gives a null QVariant. For example, "a = $2 OR b = $1 OR c = $2" with values (x,
                // y) becomes three "?" with values (y, x, y).
                const int number = sql.mid(i + 1, j - i - 1).toInt();
                // "$0" and "$00" are refused, because the numbers count from 1.
                if (number < 1)
                    throw DatabaseException(QStringLiteral("There is no placeholder $%1.").arg(number));
                ordered.append(values.value(number - 1));
                anyNumbered = true;
                out += QLatin1Char('?');
                i = j;
                continue;
            }
            // A dollar-quoted body: $tag$ ... $tag$.
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            if (j < n && sql[j] == QLatin1Char('$')) {
                const QString tag = sql.mid(i, j - i + 1);
                // The body ends at the next copy of the whole tag ("$$" included), or at the end
                // of the text.
                const qsizetype end = sql.indexOf(tag, j + 1);
                const qsizetype stop = end < 0 ? n : end + tag.size();
                out += sql.mid(i, stop - i);
                i = stop;
            } else {
                out += c;
                ++i;
            }
        } else {
            out += c;
            ++i;
        }
    }
    // With no "$n" present, the text and values come back untouched, so statements written with
    // "?" pass through unchanged.
    if (!anyNumbered)
        return sql;
    // The values are replaced by the reordered list, so any value that no placeholder names is
    // dropped.
    values = ordered;
    return out;
}

std::shared_ptr<PreparedStatement> PostgreSQLDatabase::makeStatement(const QString& sql) {
    return std::make_shared<PostgreSQLPreparedStatement>(link(), sql);
}

std::shared_ptr<RowSet> PostgreSQLDatabase::listColumns(const QString& schema, const QString& table) {
    // to_regclass reads the name as the server reads one in SQL text (unquoted names fold
    // to lower case) and follows the search path when no schema is given.
    const QString name = schema.isEmpty() ? table : schema + QLatin1Char('.') + table;
    auto info =
        run(QStringLiteral("SELECT a.attname AS name, t.typname AS typname, format_type(a.atttypid, a.atttypmod) AS "
                           "fulltype, a.attnotnull AS notnull, EXISTS (SELECT 1 FROM pg_index i WHERE i.indrelid = "
                           "a.attrelid AND i.indisprimary AND a.attnum = ANY (i.indkey)) AS pk "
                           "FROM pg_attribute a JOIN pg_type t ON t.oid = a.atttypid "
                           "WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 AND NOT a.attisdropped "
                           "ORDER BY a.attnum"),
            {name}, true);
    QList<QVariantList> rows;
    qint64 cid = 0;
    for (const DatabaseRow& column : *info) {
        const QString typeName = column.Column(QStringLiteral("typname")).StringValue();
        // FieldType comes from the short type name (typname), while Length comes from the full
        // declared type text that format_type gives.
        rows.append({column.Column(QStringLiteral("name")).StringValue(), columnTypeCode(typeName),
                     column.Column(QStringLiteral("pk")).BooleanValue(),
                     column.Column(QStringLiteral("notnull")).BooleanValue(),
                     declaredTypeLength(column.Column(QStringLiteral("fulltype")).StringValue()), cid++});
    }
    // The result is a new row set with fixed column names and types, built from the collected rows
    // rather than from the catalog query's own columns.
    return makeRowSet({QStringLiteral("ColumnName"), QStringLiteral("FieldType"), QStringLiteral("IsPrimary"),
                       QStringLiteral("NotNull"), QStringLiteral("Length"), QStringLiteral("cid")},
                      {ColumnType::String, ColumnType::Integer, ColumnType::Boolean, ColumnType::Boolean,
                       ColumnType::Integer, ColumnType::Integer},
                      rows);
}

std::shared_ptr<RowSet> PostgreSQLDatabase::listTables() {
    // current_schemas(false) is the search path without the implicit schemas, so only tables
    // reachable without a schema prefix are listed. The table_type filter leaves views out.
    return run(QStringLiteral("SELECT table_name AS \"TableName\" FROM information_schema.tables "
                              "WHERE table_schema = ANY (current_schemas(false)) AND table_type = 'BASE TABLE' "
                              "ORDER BY table_name"),
               {}, true);
}

QString PostgreSQLDatabase::quotePart(const QString& part) const {
    return Database::quotePart(part);
}

QList<int> PostgreSQLDatabase::serverColumnTypes(const QVariant& resultHandle) const {
    // QPSQL's handle on a result is libpq's own, whose column type ids are the server's.
    if (!detail::holdsClientObject<PGresult>(resultHandle)) {
        detail::noteUnreadServerHandle(driverName(), resultHandle);
        return {};
    }
    const PGresult* result = detail::clientObject<PGresult>(resultHandle);
    if (!result)
        return {};
    QList<int> types;
    const int count = PQnfields(result);
    for (int i = 0; i < count; ++i) {
        // PQftype gives each column's type id. An id outside typeNameOfOid's table becomes -1, the
        // same value ColumnInfo uses when no type was reported.
        const QString typeName = typeNameOfOid(int(PQftype(result, i)));
        types.append(typeName.isEmpty() ? -1 : columnTypeCode(typeName));
    }
    return types;
}

} // namespace platform
