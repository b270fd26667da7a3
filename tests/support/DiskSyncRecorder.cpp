/*
 * Replaces the process's fsync and fdatasync with wrappers that pass each descriptor to the one
 * live recorder, under a lock, and then call the next definition found by dlsym. For every sync,
 * the recorder stats the descriptor and the watched path at that moment. Its list therefore holds
 * what was synced and what the path named at that time. syncedThenRenamedThenFolderSynced reads
 * that list in order against the file and folder the path names now. A recorder must exist before
 * the writes it should see, and must still exist when it is checked.
 */
#include "support/DiskSyncRecorder.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <mutex>
#include <sys/stat.h>
#include <utility>

namespace {

std::mutex recorderLock;
// Only one recorder is heard at a time: a second constructor takes the place of the first, and
// either destructor sets this back to null.
testsupport::DiskSyncRecorder* activeRecorder = nullptr;

void recordSync(int fd) {
    const std::lock_guard<std::mutex> lock(recorderLock);
    if (activeRecorder)
        activeRecorder->record(fd);
}

bool statPath(const QString& path, struct stat& info) {
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

// The process's own fsync and fdatasync, seen by every library it loads (Qt included), record
// the call and pass it on to the C library's.
extern "C" int fsync(int fd) {
    recordSync(fd);
    // Resolved once, on the first call; RTLD_NEXT skips this definition and finds the one in the
    // libraries loaded after it.
    static auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    recordSync(fd);
    static auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    return real(fd);
}

namespace testsupport {

DiskSyncRecorder::DiskSyncRecorder(QString watched) : m_watched(std::move(watched)) {
    const std::lock_guard<std::mutex> lock(recorderLock);
    activeRecorder = this;
}

DiskSyncRecorder::~DiskSyncRecorder() {
    const std::lock_guard<std::mutex> lock(recorderLock);
    activeRecorder = nullptr;
}

void DiskSyncRecorder::record(int fd) {
    struct stat info = {};
    // A descriptor fstat rejects is not recorded at all.
    if (::fstat(fd, &info) != 0)
        return;
    Sync sync;
    sync.folder = S_ISDIR(info.st_mode);
    sync.device = info.st_dev;
    sync.inode = info.st_ino;
    struct stat watched = {};
    // When nothing is at the watched path, watchedInode keeps its 0.
    if (statPath(m_watched, watched))
        sync.watchedInode = watched.st_ino;
    m_syncs.append(sync);
}

// Example: a temporary file of inode 12 is synced while the path names inode 7, so it is recorded
// as (12, watched 7). The rename puts 12 at the path, then a folder sync is recorded with watched
// 12, and the result is true.
bool DiskSyncRecorder::syncedThenRenamedThenFolderSynced() const {
    struct stat file = {}, folder = {};
    if (!statPath(m_watched, file) || !statPath(QFileInfo(m_watched).absolutePath(), folder))
        return false;
    qsizetype fileSynced = -1;
    for (qsizetype i = 0; i < m_syncs.size(); ++i) {
        const Sync& sync = m_syncs[i];
        // A file sync made after the rename has watchedInode equal to its own inode, so it does
        // not count as synced before being put there.
        if (!sync.folder && sync.device == file.st_dev && sync.inode == file.st_ino && sync.watchedInode != file.st_ino)
            fileSynced = i;
        // Only a folder sync later in the list than a matching file sync counts, and only one made
        // once the path already named the new file.
        if (fileSynced >= 0 && sync.folder && sync.device == folder.st_dev && sync.inode == folder.st_ino &&
            sync.watchedInode == file.st_ino)
            return true;
    }
    return false;
}

QString DiskSyncRecorder::describe() const {
    struct stat file = {};
    // A missing path shows as inode 0, the same as watchedInode for an empty path.
    const quint64 now = statPath(m_watched, file) ? quint64(file.st_ino) : 0;
    QString text = QStringLiteral("%1 is inode %2; syncs:").arg(m_watched).arg(now);
    for (const Sync& sync : m_syncs)
        text += QStringLiteral(" [%1 %2, watched path at %3]")
                    .arg(sync.folder ? QStringLiteral("folder") : QStringLiteral("file"))
                    .arg(sync.inode)
                    .arg(sync.watchedInode);
    return text;
}

} // namespace testsupport
