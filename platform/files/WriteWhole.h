#pragma once

#include <QString>
#include <QtGlobal>

class QFileDevice;

namespace platform {

// A disk that fills up part way through a write takes only part of it, and Qt passes that on
// without a reason (its text is "Unknown error"). These offer the rest once more, which the
// system then refuses with its reason (ENOSPC: the disk is full).

// Writes all size bytes of data to file and flushes them. 0 when all reached the file, else
// the system's error number (EIO when it gave none).
int writeWhole(QFileDevice& file, const char* data, qint64 size);
// Flushes what file holds back. 0, or the system's error number as for writeWhole.
int flushWhole(QFileDevice& file);
// Why writing file failed with error number code, as the person reads it: a full disk (or an
// exhausted quota) is said to be one, anything else in the system's words.
QString writeFailureText(const QFileDevice& file, int code);
// The same for a write that went through no QFileDevice, in the system's words alone.
QString writeFailureText(int code);

} // namespace platform
