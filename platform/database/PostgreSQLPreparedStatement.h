#pragma once

#include "platform/database/PreparedStatement.h"

namespace platform {

// Placeholders are "$1", "$2", ...; a number may appear more than once and in any order.
class PostgreSQLPreparedStatement : public PreparedStatement {
public:
    // Bind codes. Values go as text unless given otherwise; the server gives each
    // placeholder the type its place in the statement asks for.
    static constexpr int POSTGRESQL_TEXT = 1;
    static constexpr int POSTGRESQL_INTEGER = 2;
    static constexpr int POSTGRESQL_DOUBLE = 3;
    static constexpr int POSTGRESQL_BYTEA = 4;

    PostgreSQLPreparedStatement(std::shared_ptr<DatabaseLink> database, QString sql);

protected:
    QVariant convert(const QVariant& value, int bindCode) const override;
};

} // namespace platform
