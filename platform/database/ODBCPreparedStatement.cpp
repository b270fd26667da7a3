/*
 * Converts values bound to an ODBC prepared statement into the form each bind code asks for, using
 * the conversions PreparedStatement shares with the other kinds; construction just passes the link
 * and SQL to the base.
 */
#include "platform/database/ODBCPreparedStatement.h"

namespace platform {

ODBCPreparedStatement::ODBCPreparedStatement(std::shared_ptr<DatabaseLink> database, QString sql)
    : PreparedStatement(std::move(database), std::move(sql)) {}

QVariant ODBCPreparedStatement::convert(const QVariant& value, int bindCode) const {
    switch (bindCode) {
    case ODBC_TYPE_SMALLINT:
    case ODBC_TYPE_INTEGER:
    case ODBC_TYPE_BIGINT:
        return toInteger(value);
    case ODBC_TYPE_FLOAT:
    case ODBC_TYPE_DOUBLE:
        return toDouble(value);
    case ODBC_TYPE_CHAR:
    case ODBC_TYPE_VARCHAR:
        return toText(value);
    case ODBC_TYPE_BINARY:
        return toBytes(value);
    case ODBC_TYPE_NULL:
        return {};
    default:
        // Any code not listed above sends the value as bound, for the driver to handle.
        return value;
    }
}

} // namespace platform
