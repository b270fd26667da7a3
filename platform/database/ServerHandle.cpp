/*
 * Writes a debug-log note, at most once per process, that a server driver's result handle has a
 * type this program does not read.
 */
#include "platform/database/ServerHandle.h"

#include "platform/core/DebugLog.h"

#include <atomic>

namespace platform::detail {

void noteUnreadServerHandle(const QString& driver, const QVariant& handle) {
    static std::atomic_bool noted{false};
    // exchange returns the old value, so only the first caller, even among racing threads, sees
    // false and logs.
    if (noted.exchange(true))
        return;
    DebugLog(QStringLiteral("%1's result handle, of type %2, is not read: no type of the client library this "
                            "program was built with, so column types come from the driver alone")
                 .arg(driver, handle.isValid() ? QString::fromLatin1(handle.typeName()) : QStringLiteral("none")));
}

} // namespace platform::detail
