/*
 * Maps the MySQL client field type codes, used as bind codes, onto the base class's value
 * conversions.
 */
#include "platform/database/MySQLPreparedStatement.h"

namespace platform {

MySQLPreparedStatement::MySQLPreparedStatement(std::shared_ptr<DatabaseLink> database, QString sql)
    : PreparedStatement(std::move(database), std::move(sql)) {}

QVariant MySQLPreparedStatement::convert(const QVariant& value, int bindCode) const {
    switch (bindCode) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_LONGLONG:
        return toInteger(value);
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return toDouble(value);
    case MYSQL_TYPE_STRING:
        return toText(value);
    case MYSQL_TYPE_BLOB:
        return toBytes(value);
    case MYSQL_TYPE_NULL:
        return {};
    default:
        return value;
    }
}

} // namespace platform
