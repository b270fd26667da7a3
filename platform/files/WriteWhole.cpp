/*
 * Writes a buffer to a QFileDevice in full and flushes it, returning 0 or an errno-style code
 * instead of raising. writeFailureText turns such a code into the reason that writers put into
 * their messages.
 */
#include "platform/files/WriteWhole.h"

#include <QFileDevice>

#include <cerrno>
#include <cstring>

namespace platform {

int writeWhole(QFileDevice& file, const char* data, qint64 size) {
    qint64 done = 0;
    while (done < size) {
        // errno is cleared before each call so that a stale value is not reported; a write of 0
        // bytes or fewer with no errno set reports EIO.
        errno = 0;
        const qint64 wrote = file.write(data + done, size - done);
        if (wrote <= 0)
            return errno != 0 ? errno : EIO;
        done += wrote;
    }
    return flushWhole(file);
}

int flushWhole(QFileDevice& file) {
    // A flush the disk took only part of keeps the rest back, so a second one meets the reason.
    for (int attempt = 0; attempt < 2; ++attempt) {
        errno = 0;
        if (file.flush())
            return 0;
    }
    return errno != 0 ? errno : EIO;
}

namespace {

// Qt's text is replaced with strerror's when it is empty or only generic, and a full disk or quota
// is wrapped as "the disk is full (...)".
QString failureText(QString system, int code) {
    if (system.isEmpty() || system == QLatin1String("Unknown error"))
        system = QString::fromLocal8Bit(std::strerror(code));
    if (code == ENOSPC || code == EDQUOT)
        return QStringLiteral("the disk is full (%1)").arg(system);
    return system;
}

} // namespace

QString writeFailureText(const QFileDevice& file, int code) {
    return failureText(file.errorString(), code);
}

QString writeFailureText(int code) {
    return failureText(QString(), code);
}

} // namespace platform
