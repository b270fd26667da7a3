#include "app/DataFolder.h"

#include "platform/files/StandardFolders.h"

namespace TidemarkFiles {

namespace {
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

platform::FolderItem resourcesFolder() {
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
