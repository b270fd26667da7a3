/*
 * Declares the MySQL kind of prepared statement, whose bind codes are the client library's field
 * type numbers. A caller binds with the same numbers the library uses for column types, and
 * convert turns each value into the matching Qt type.
 */
#pragma once

#include "platform/database/PreparedStatement.h"

namespace platform {

class MySQLPreparedStatement : public PreparedStatement {
public:
    // Bind codes: the client library's field type codes.
    static constexpr int MYSQL_TYPE_TINY = 1;
    static constexpr int MYSQL_TYPE_SHORT = 2;
    static constexpr int MYSQL_TYPE_LONG = 3;
    static constexpr int MYSQL_TYPE_FLOAT = 4;
    static constexpr int MYSQL_TYPE_DOUBLE = 5;
    static constexpr int MYSQL_TYPE_NULL = 6;
    static constexpr int MYSQL_TYPE_LONGLONG = 8;
    static constexpr int MYSQL_TYPE_BLOB = 252;
    static constexpr int MYSQL_TYPE_STRING = 254;

    MySQLPreparedStatement(std::shared_ptr<DatabaseLink> database, QString sql);

protected:
    QVariant convert(const QVariant& value, int bindCode) const override;
};

} // namespace platform
