/*
 * Forces written data and folder entries to the disk with fsync, opening a path read-only only for
 * as long as the sync takes.
 */
#include "platform/files/DiskSync.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool syncFileToDisk(int fd) {
    int result = 0;
    // A call interrupted by a signal (EINTR) is retried; any other failure ends the loop and
    // leaves errno to the caller.
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool syncFileToDisk(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = syncFileToDisk(fd);
    // close can overwrite errno, so the sync's error is saved first and put back after.
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

void syncFolderToDisk(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is skipped without a report, the same as a failed sync.
    if (fd < 0)
        return;
    syncFileToDisk(fd);
    ::close(fd);
}

} // namespace platform
