#pragma once

#include <QString>

namespace platform {

// A file written beside its target and renamed over it survives a power cut only when its
// data reaches the disk before the rename, and the rename itself (an entry of the folder)
// after it. Without the first, the new name can end up on an empty or partial file.

// Forces what was written to the open file fd to the disk. False, with errno set, when the
// system could not.
bool syncFileToDisk(int fd);
// The same for the file at path, which the caller has written and closed.
bool syncFileToDisk(const QString& path);
// Forces the folder's entries to the disk, after a file was renamed into it. Some file
// systems cannot sync a folder; the rename is then as safe as they make it, so a failure
// here is not an error.
void syncFolderToDisk(const QString& folder);

} // namespace platform
