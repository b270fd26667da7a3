#pragma once

// Helpers shared by the source files of TableConnection; not part of the kit's interface.

#include <QString>

namespace BindKit::connectionsupport {

// The kit's text equality: letter case is ignored.
inline bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace BindKit::connectionsupport
