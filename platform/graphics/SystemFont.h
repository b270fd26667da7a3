#pragma once

#include <QString>

namespace platform {

// The family the program's "System" font stands for: the Windows system font when it is
// installed, else a family with the same widths as Arial, else the application's font. The
// windows are laid out for the Windows font's widths, so a wider stand-in would cut texts off.
QString systemFontFamily();

} // namespace platform
