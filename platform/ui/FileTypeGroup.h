#pragma once

#include "platform/ui/FileType.h"

#include <QList>

namespace platform {

// A group of file types, as a program declares them together.
class FileTypeGroup {
public:
    void Add(const FileType& type) { m_types.append(type); }
    int Count() const { return int(m_types.size()); }
    const FileType& At(int index) const; // OutOfBoundsException outside the types
    const QList<FileType>& All() const { return m_types; }

private:
    QList<FileType> m_types;
};

} // namespace platform
