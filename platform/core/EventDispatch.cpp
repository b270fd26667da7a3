/*
 * Keeps one installed handler for uncaught errors and turns an exception into a description, which
 * reportUnhandled logs and then passes to that handler when one is set.
 */
#include "platform/core/EventDispatch.h"

#include "platform/core/DebugLog.h"
#include "platform/core/RuntimeException.h"

namespace platform {

namespace {
UnhandledErrorHandler& handlerSlot() {
    static UnhandledErrorHandler handler;
    return handler;
}
} // namespace

void setUnhandledErrorHandler(UnhandledErrorHandler handler) {
    handlerSlot() = std::move(handler);
}

QString describeException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const RuntimeException& e) {
        // A message-less error shows only its kind, as "NilObjectException"; otherwise it reads
        // "NilObjectException: text".
        return e.Message.isEmpty() ? e.kindName() : e.kindName() + QStringLiteral(": ") + e.Message;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void reportUnhandled(std::exception_ptr error) noexcept {
    try {
        const QString description = describeException(error);
        DebugLog(QStringLiteral("Unhandled error: ") + description);
        // Without an installed handler the error is only logged.
        if (handlerSlot())
            handlerSlot()(description);
    } catch (...) {
        // Reporting must never be the thing that ends the program.
    }
}

} // namespace platform
