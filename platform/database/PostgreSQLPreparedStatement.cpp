/*
 * Converts values bound to a PostgreSQL prepared statement according to their bind code, through
 * the conversions PreparedStatement shares; any unknown code sends the value as bound.
 */
#include "platform/database/PostgreSQLPreparedStatement.h"

namespace platform {

PostgreSQLPreparedStatement::PostgreSQLPreparedStatement(std::shared_ptr<DatabaseLink> database, QString sql)
    : PreparedStatement(std::move(database), std::move(sql)) {}

QVariant PostgreSQLPreparedStatement::convert(const QVariant& value, int bindCode) const {
    switch (bindCode) {
    case POSTGRESQL_TEXT:
        return toText(value);
    case POSTGRESQL_INTEGER:
        return toInteger(value);
    case POSTGRESQL_DOUBLE:
        return toDouble(value);
    case POSTGRESQL_BYTEA:
        return toBytes(value);
    default:
        return value;
    }
}

} // namespace platform
