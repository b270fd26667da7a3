#pragma once

#include <QList>
#include <QString>

namespace testsupport {

// Watches how a file reaches its place: while it lives, every fsync and fdatasync of the
// process is recorded with what the synced descriptor is and which file the watched path
// named at that moment. A write that replaces the watched file durably syncs the new file
// while it is still beside the target, then, once renamed, the folder that holds it.
class DiskSyncRecorder {
public:
    explicit DiskSyncRecorder(QString watched);
    ~DiskSyncRecorder();
    DiskSyncRecorder(const DiskSyncRecorder&) = delete;
    DiskSyncRecorder& operator=(const DiskSyncRecorder&) = delete;

    // True when the file now at the watched path was synced before it was put there, and its
    // folder was synced after.
    bool syncedThenRenamedThenFolderSynced() const;
    // The record, for a failure message.
    QString describe() const;

    struct Sync {
        bool folder = false;
        quint64 device = 0, inode = 0;
        // The inode at the watched path when the sync was made; 0 when nothing was there.
        quint64 watchedInode = 0;
    };
    void record(int fd);

private:
    QString m_watched;
    QList<Sync> m_syncs;
};

} // namespace testsupport
