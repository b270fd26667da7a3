/*
 * Converts each value bound to an SQLite statement into the form its bind code names, using the
 * base class's conversions. A code not in the table leaves the value as it came.
 */
#include "platform/database/SQLitePreparedStatement.h"

namespace platform {

SQLitePreparedStatement::SQLitePreparedStatement(std::shared_ptr<DatabaseLink> database, QString sql)
    : PreparedStatement(std::move(database), std::move(sql)) {}

QVariant SQLitePreparedStatement::convert(const QVariant& value, int bindCode) const {
    switch (bindCode) {
    case SQLITE_INTEGER:
    // The 64-bit code is handled the same as SQLITE_INTEGER.
    case SQLITE_INT64:
        return toInteger(value);
    case SQLITE_DOUBLE:
        return toDouble(value);
    case SQLITE_TEXT:
        return toText(value);
    case SQLITE_BLOB:
        return toBytes(value);
    case SQLITE_NULL:
        return {};
    default:
        return value;
    }
}

} // namespace platform
