/*
 * Finds the user's Documents folder through QStandardPaths, and the resources folder from the
 * running program's folder and name. ResourcesOf tries the folder beside the program first, then
 * the installed layout, and falls back to the first when neither is a folder.
 */
#include "platform/files/StandardFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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
    return ResourcesOf(QCoreApplication::applicationDirPath(), QCoreApplication::applicationName());
}

FolderItem SpecialFolder::ResourcesOf(const QString& programFolder, const QString& programName) {
    const QString beside = programFolder + QStringLiteral("/resources");
    if (QFileInfo(beside).isDir())
        return FolderItem(beside);
    // For the program folder "/usr/bin" and the name "Tool", this gives
    // "/usr/share/tool/resources".
    const QString installed = QDir::cleanPath(programFolder + QStringLiteral("/../share/") + programName.toLower() +
                                              QStringLiteral("/resources"));
    // An empty name is never tried, since cleanPath would turn it into share/resources.
    if (!programName.isEmpty() && QFileInfo(installed).isDir())
        return FolderItem(installed);
    return FolderItem(beside);
}

} // namespace platform
