/*
 * Builds each of the program's file locations fresh on every call, from the Documents and
 * resources special folders, and assembles the list of files no save may replace, each with its
 * refusal message. storeFile and dataFile both start from dataFolder, so every path under
 * Documents moves together. resourcesFolder first checks a hidden override that
 * setResourcesFolderForTesting sets, so templateStore and the shipped pictures follow it as well.
 */
#include "app/DataFolder.h"

#include "platform/core/RuntimeException.h"
#include "platform/files/StandardFolders.h"

namespace TidemarkFiles {

namespace {
// A function-local static, so the override exists on first use. It starts as a null FolderItem,
// which resourcesFolder treats as "no override".
platform::FolderItem& resourcesOverride() {
    static platform::FolderItem folder;
    return folder;
}
} // namespace

platform::FolderItem dataFolder() {
    return platform::SpecialFolder::Documents().Child(QStringLiteral("Tidemark"));
}

platform::FolderItem storeFile() {
    return dataFolder().Child(QStringLiteral("Tidemark.sqlite"));
}

platform::FolderItem dataFile() {
    return dataFolder().Child(QStringLiteral("Tidemark.dta"));
}

QString leftoversToDeleteText() {
    // Only the file name is used, because the leftovers sit in the same folder, for example
    // Tidemark.sqlite-journal.
    const QString store = storeFile().Name();
    return QStringLiteral("Before copying, delete %1-journal, %1-wal and %1-shm from that folder if they are there.")
        .arg(store);
}

platform::ProtectedFiles protectedFiles() {
    platform::ProtectedFiles files;
    try {
        const QString store = storeFile().NativePath();
        const QString data = dataFile().NativePath();
        const QString another = QStringLiteral("\n\nPlease choose another place or name.");
        // AddDatabase takes two messages: the first for the store itself, the second for the files
        // SQLite keeps beside it under the store's name.
        files.AddDatabase(
            store, QStringLiteral("%1 holds your readings: saving over it would replace them.").arg(store) + another,
            QStringLiteral("The reading store %1 keeps a file of this name beside it while it saves: a file saved "
                           "there would be lost, or would damage your readings.")
                    .arg(store) +
                another);
        files.Add(data,
                  QStringLiteral("%1 holds your name and date of birth: saving over it would replace them.").arg(data) +
                      another);
    } catch (const platform::RuntimeException&) {
        // No Documents folder: there is no store or data file to keep.
    }
    return files;
}

platform::FolderItem resourcesFolder() {
    // Tests set the override; once it is set back to a null item, the real Resources folder is
    // used again.
    if (!resourcesOverride().isNull())
        return resourcesOverride();
    return platform::SpecialFolder::Resources();
}

platform::FolderItem templateStore() {
    return resourcesFolder().Child(QStringLiteral("Tidemark.sqlite"));
}

void setResourcesFolderForTesting(const platform::FolderItem& folder) {
    resourcesOverride() = folder;
}

} // namespace TidemarkFiles
