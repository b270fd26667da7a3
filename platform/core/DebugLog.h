#pragma once

#include <QString>

namespace platform {

// Writes one line to the program's debug log (standard error).
void DebugLog(const QString& message);

} // namespace platform
