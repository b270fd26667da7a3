#pragma once

#include "platform/core/RuntimeException.h"

namespace platform {

// A failure of the workbook writer, with the writer library's own text of the error.
class SheetWriterException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
    QString kindName() const override { return QStringLiteral("SheetWriterException"); }
};

} // namespace platform
