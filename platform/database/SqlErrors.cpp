/*
 * Builds a DatabaseException from a QtSql error, cutting its message down to one plain line.
 */
#include "platform/database/SqlErrors.h"

#include <QSqlError>

namespace platform {

DatabaseException databaseExceptionFrom(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    // PostgreSQL prefixes its severity and follows with the statement's position.
    if (text.startsWith(QLatin1String("ERROR:")))
        text = text.mid(6).trimmed();
    // Keeps only the first line, dropping any position report that follows the message on later
    // lines.
    text = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Unknown database error");
    bool numeric = false;
    // An empty code, or one that is not a whole number, gives 0 as the exception's number.
    const int number = error.nativeErrorCode().toInt(&numeric);
    return DatabaseException(text, numeric ? number : 0);
}

} // namespace platform
