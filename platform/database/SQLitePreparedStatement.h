/*
 * Declares the SQLite prepared statement, whose bind codes choose the conversion that convert
 * applies to each bound value.
 */
#pragma once

#include "platform/database/PreparedStatement.h"

namespace platform {

class SQLitePreparedStatement : public PreparedStatement {
public:
    // Bind codes: SQLite's fundamental datatypes, and a 64-bit integer.
    static constexpr int SQLITE_INTEGER = 1;
    static constexpr int SQLITE_DOUBLE = 2;
    static constexpr int SQLITE_TEXT = 3;
    static constexpr int SQLITE_BLOB = 4;
    static constexpr int SQLITE_NULL = 5;
    // Set apart from SQLite's codes 1 to 5 so it cannot clash with them, yet converted as an
    // integer.
    static constexpr int SQLITE_INT64 = 101;

    SQLitePreparedStatement(std::shared_ptr<DatabaseLink> database, QString sql);

protected:
    QVariant convert(const QVariant& value, int bindCode) const override;
};

} // namespace platform
