/*
 * Index lookup into the group that throws instead of reading outside the list.
 */
#include "platform/ui/FileTypeGroup.h"

#include "platform/core/RuntimeException.h"

namespace platform {

const FileType& FileTypeGroup::At(int index) const {
    if (index < 0 || index >= Count())
        throw OutOfBoundsException(QStringLiteral("File type index %1 is out of bounds.").arg(index));
    return m_types[index];
}

} // namespace platform
