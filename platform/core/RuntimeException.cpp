/*
 * Stores the message and number; what() re-encodes Message as UTF-8 at each call, valid until the
 * next.
 */
#include "platform/core/RuntimeException.h"

namespace platform {

RuntimeException::RuntimeException(QString message, int errorNumber)
    : Message(std::move(message)), ErrorNumber(errorNumber) {}

const char* RuntimeException::what() const noexcept {
    m_what = Message.toUtf8();
    return m_what.constData();
}

} // namespace platform
