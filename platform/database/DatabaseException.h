#pragma once

#include "platform/core/RuntimeException.h"

namespace platform {

// A failed database operation. ErrorNumber is the driver's native error number where it
// has one (SQLite result code such as 5 for a busy, locked store; MySQL/MariaDB error number;
// PostgreSQL's five-character SQLSTATE when it is all digits), else 0. Message is the
// database's own readable text ("database is locked", "no such table: Foo").
class DatabaseException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
    QString kindName() const override { return QStringLiteral("DatabaseException"); }
};

} // namespace platform
