#pragma once

#include "platform/database/DatabaseException.h"

class QSqlError;

namespace platform {

// The DatabaseException for a QtSql error: the driver's native error number where it is a
// number, and the database's own message (its first line), else the driver's.
DatabaseException databaseExceptionFrom(const QSqlError& error);

} // namespace platform
