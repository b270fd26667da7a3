#include "platform/files/FileReplacement.h"

#include "platform/files/DiskSync.h"
#include "platform/files/IOException.h"
#include "platform/files/WriteWhole.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Hidden, and short enough that the name and the journal SQLite may make beside it fit every
// file system's limit, however long the target's name is.
const QString kPrefix = QStringLiteral(".partial-");
constexpr int kRandomLength = 10;
const char* const kSideFiles[] = {"-journal", "-wal", "-shm"};

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// The owner's lock: one byte at the start of the file, which SQLite's own locks (from 1 GiB on)
// never touch. An open file description's lock, so SQLite closing its own descriptor of the
// same file does not drop it, and it ends with the process however the process ends.
bool lockOwnership(int fd) {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool isTemporaryBase(const QString& name) {
    if (!name.startsWith(kPrefix) || name.size() != kPrefix.size() + kRandomLength)
        return false;
    for (qsizetype i = kPrefix.size(); i < name.size(); ++i)
        if (!name.at(i).isLetterOrNumber() || name.at(i).unicode() > 127)
            return false;
    return true;
}

void removeWithSideFiles(const QString& path) {
    ::unlink(encoded(path).constData());
    for (const char* suffix : kSideFiles)
        ::unlink(encoded(path + QLatin1String(suffix)).constData());
}

// Removes the temporary files of replacements whose process is gone: nobody holds their lock.
// A live replacement holds its lock from the moment it made the file until it is renamed.
void removeAbandoned(const QString& folder) {
    const QStringList names =
        QDir(folder).entryList({kPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        if (!isTemporaryBase(name)) {
            // A journal or log SQLite left beside a temporary file that is gone.
            for (const char* suffix : kSideFiles)
                if (name.endsWith(QLatin1String(suffix)) && isTemporaryBase(name.chopped(qstrlen(suffix))) &&
                    !QFile::exists(path.chopped(qstrlen(suffix))))
                    ::unlink(encoded(path).constData());
            continue;
        }
        const int fd = ::open(encoded(path).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened = {}, named = {};
        // Still the same file under that name once locked: not one made again meanwhile.
        if (lockOwnership(fd) && ::fstat(fd, &opened) == 0 && ::lstat(encoded(path).constData(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
            removeWithSideFiles(path);
        ::close(fd);
    }
}

QString randomName() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString name = kPrefix;
    for (int i = 0; i < kRandomLength; ++i)
        name += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return name;
}

} // namespace

FileReplacement::FileReplacement(const FolderItem& target) : m_target(target) {
    const QString folder = target.Parent().NativePath();
    removeAbandoned(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = folder + QLatin1Char('/') + randomName();
        const int fd = ::open(encoded(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            const int code = errno;
            throw IOException(CannotWrite(writeFailureText(code)), code);
        }
        // Locked at once; a file another replacement's clean-up removed between the two steps
        // (no name leads to it any more) is given up for a new one.
        const bool locked = lockOwnership(fd);
        struct stat made = {};
        if ((!locked && errno != EINVAL && errno != ENOLCK) || ::fstat(fd, &made) != 0 || made.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        // Whatever the process's umask: the file is its owner's to read and write.
        ::fchmod(fd, S_IRUSR | S_IWUSR);
        m_path = path;
        m_fd = fd;
        return;
    }
    throw IOException(CannotWrite(QStringLiteral("no temporary file could be made in %1.").arg(folder)), EEXIST);
}

FileReplacement::~FileReplacement() {
    if (!m_committed && !m_path.isEmpty())
        removeWithSideFiles(m_path);
    if (m_fd >= 0)
        ::close(m_fd);
}

QString FileReplacement::CannotWrite(const QString& why) const {
    return QStringLiteral("Cannot write %1: %2").arg(m_target.NativePath(), why);
}

void FileReplacement::Commit() {
    if (!syncFileToDisk(m_fd)) {
        const int code = errno;
        throw IOException(CannotWrite(writeFailureText(code)), code);
    }
    // rename() replaces an existing target in one step on the same file system.
    if (::rename(encoded(m_path).constData(), encoded(m_target.NativePath()).constData()) != 0) {
        const int code = errno;
        throw IOException(CannotWrite(writeFailureText(code)), code);
    }
    m_committed = true;
    syncFolderToDisk(m_target.Parent().NativePath());
}

} // namespace platform
