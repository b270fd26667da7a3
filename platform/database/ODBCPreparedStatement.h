/*
 * Declares the ODBC kind of prepared statement: the bind codes a caller passes to BindType, and
 * the conversion that PreparedStatement applies to each position that has a code set.
 */
#pragma once

#include "platform/database/PreparedStatement.h"

namespace platform {

class ODBCPreparedStatement : public PreparedStatement {
public:
    // Bind codes: the ODBC SQL data type codes.
    static constexpr int ODBC_TYPE_NULL = 0;
    static constexpr int ODBC_TYPE_CHAR = 1;
    static constexpr int ODBC_TYPE_INTEGER = 4;
    static constexpr int ODBC_TYPE_SMALLINT = 5;
    static constexpr int ODBC_TYPE_FLOAT = 6;
    static constexpr int ODBC_TYPE_DOUBLE = 8;
    static constexpr int ODBC_TYPE_VARCHAR = 12;
    // Negative codes belong to the same code set; convert switches on them like the others.
    static constexpr int ODBC_TYPE_BIGINT = -5;
    static constexpr int ODBC_TYPE_BINARY = -2;

    ODBCPreparedStatement(std::shared_ptr<DatabaseLink> database, QString sql);

protected:
    QVariant convert(const QVariant& value, int bindCode) const override;
};

} // namespace platform
