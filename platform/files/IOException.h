#pragma once

#include "platform/core/RuntimeException.h"

namespace platform {

// A failed file operation: opening, reading, writing, copying, creating or removing.
// ErrorNumber carries the system's error code where there is one (errno), else 0;
// Message a readable text that names the file.
class IOException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
    QString kindName() const override { return QStringLiteral("IOException"); }
};

} // namespace platform
