#include "platform/files/StandardFolders.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include "platform/core/RuntimeException.h"

namespace platform {

FolderItem SpecialFolder::Documents() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (path.isEmpty())
        throw NilObjectException(QStringLiteral("The system names no Documents folder."));
    return FolderItem(path);
}

FolderItem SpecialFolder::Resources() {
    return FolderItem(QCoreApplication::applicationDirPath() + QStringLiteral("/resources"));
}

} // namespace platform
