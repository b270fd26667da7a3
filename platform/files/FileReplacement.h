#pragma once

#include "platform/files/FolderItem.h"

#include <QString>

namespace platform {

// A new file for a target, written beside it under a short hidden temporary name in the same
// folder and put in the target's place in one step only once complete, so a failure or a power
// cut leaves either the old target or the whole new one. The temporary name fits any folder,
// whatever the length of the target's name.
//
// While its owner lives, the temporary file is locked; a copy killed part way (its lock dies with
// its process) leaves the file, which the next replacement in that folder removes.
class FileReplacement {
public:
    // Removes what killed copies left in target's folder, then makes the temporary file, empty,
    // readable and writable by its owner only, and open for writing. Raises IOException
    // ("Cannot write <target>: ...") when it cannot.
    explicit FileReplacement(const FolderItem& target);
    // Unless committed: removes the temporary file and any file SQLite made beside it.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    const QString& TemporaryPath() const { return m_path; }
    // The temporary file's descriptor, open for reading and writing.
    int Handle() const { return m_fd; }
    // The message of a failure to write the target, in the form every writer uses.
    QString CannotWrite(const QString& why) const;

    // Forces the temporary file to the disk, renames it over the target and forces the folder's
    // entry to the disk. Raises IOException when the file cannot be synced or renamed; the
    // target is then as it was.
    void Commit();

private:
    FolderItem m_target;
    QString m_path;
    int m_fd = -1;
    bool m_committed = false;
};

} // namespace platform
