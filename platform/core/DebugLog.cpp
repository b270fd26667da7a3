/*
 * Writes each message to standard error as one UTF-8 line, prefixed with the local time to
 * milliseconds, and flushes it.
 */
#include "platform/core/DebugLog.h"

#include <QDateTime>
#include <cstdio>

namespace platform {

void DebugLog(const QString& message) {
    const QByteArray line =
        (QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + QLatin1Char(' ') + message).toUtf8();
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
}

} // namespace platform
