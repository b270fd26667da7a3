/*
 * Implements the path value's queries and its disk operations on top of QFileInfo, QDir and QFile,
 * using std::filesystem only to detect link loops. Most queries on a null item answer false, 0 or
 * a null item, while operations that would touch the disk raise IOException with an errno code
 * picked for each failure. CreateFolder and CopyTo inspect the path and the folders above it
 * before acting, so a failure names what stands in the way. CopyTo then streams the bytes into a
 * FileReplacement through writeWhole and commits only after the last read.
 */
#include "platform/files/FolderItem.h"

#include "platform/files/FileReplacement.h"
#include "platform/files/IOException.h"
#include "platform/files/WriteWhole.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace platform {

namespace {

// Falls back to a fixed text when Qt gives none, so a message never ends in an empty reason after
// its colon.
QString ioErrorText(const QFileDevice& device) {
    const QString text = device.errorString();
    return text.isEmpty() ? QStringLiteral("Unknown error") : text;
}

} // namespace

// An empty path stays empty, which keeps the item null; any other path is anchored at the current
// folder and cleaned, so "a/../b//c" from /home/u becomes "/home/u/b/c".
FolderItem::FolderItem(const QString& path) {
    if (!path.isEmpty())
        m_path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

FolderItem FolderItem::Child(const QString& name) const {
    if (isNull())
        throw IOException(QStringLiteral("The folder has no path."), ENOENT);
    // Without these checks, a name such as "../x" or "a/b" would give an item outside the folder
    // or deeper inside it.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        throw IOException(QStringLiteral("\"%1\" is not a valid name inside a folder.").arg(name), EINVAL);
    return FolderItem(m_path + QLatin1Char('/') + name);
}

FolderItem FolderItem::Parent() const {
    // QDir::isRoot stops the climb at the root; for any other item, absolutePath drops the last
    // part, so "/a/b" gives "/a".
    if (isNull() || QDir(m_path).isRoot())
        return {};
    return FolderItem(QFileInfo(m_path).absolutePath());
}

bool FolderItem::Exists() const {
    return !isNull() && QFileInfo::exists(m_path);
}

bool FolderItem::IsLink() const {
    return !isNull() && QFileInfo(m_path).isSymLink();
}

// The walk stops at the first place that is no link. A chain such as a -> b -> c, with c a file,
// gives c after two hops, while a start that is no link, an unreadable target or more than 40 hops
// gives a null item.
FolderItem FolderItem::LinkTarget() const {
    QString path = m_path;
    // As many links in a row as the system itself follows.
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            return hop == 0 ? FolderItem() : FolderItem(path);
        path = info.symLinkTarget();
        if (path.isEmpty())
            return FolderItem();
    }
    return FolderItem();
}

bool FolderItem::isLinkLoop() const {
    if (isNull())
        return false;
    // The system's own reading of the path, which meets loops anywhere along it.
    std::error_code error;
    static_cast<void>(std::filesystem::status(std::filesystem::path(m_path.toStdString()), error));
    // std::filesystem reports a loop as this error code; any other error, or none, counts as no
    // loop.
    return error == std::errc::too_many_symbolic_link_levels;
}

bool FolderItem::IsFolder() const {
    return !isNull() && QFileInfo(m_path).isDir();
}

void FolderItem::CreateFolder() const {
    if (isNull())
        throw IOException(QStringLiteral("The folder has no path."), ENOENT);
    const QFileInfo info(m_path);
    if (info.isDir())
        return;
    // A looping link also fails exists(), so it is tested before the dangling-link case below,
    // which would otherwise claim it.
    if (info.isSymLink() && isLinkLoop())
        throw IOException(
            QStringLiteral("Cannot create the folder %1: it is a link that leads round in a loop.").arg(NativePath()),
            ELOOP);
    if (info.exists())
        throw IOException(
            QStringLiteral("Cannot create the folder %1: a file stands where the folder must be.").arg(NativePath()),
            EEXIST);
    if (info.isSymLink())
        throw IOException(QStringLiteral("Cannot create the folder %1: it is a link to %2, which is not there.")
                              .arg(NativePath(), QDir::toNativeSeparators(info.symLinkTarget())),
                          ENOENT);
    // The nearest place above that is there must be a folder to hold the new ones.
    FolderItem above = Parent();
    // The climb passes over missing places but stops at a link even when it leads nowhere, so a
    // broken link above is reported rather than skipped. For /a/b/c with /a a plain file, above
    // stops at /a and the message says it is a file.
    while (!above.isNull() && !above.Exists() && !above.IsLink())
        above = above.Parent();
    if (!above.isNull() && !above.IsFolder())
        throw IOException(QStringLiteral("Cannot create the folder %1: %2 %3.")
                              .arg(NativePath(), above.NativePath(),
                                   above.isLinkLoop() ? QStringLiteral("is a link that leads round in a loop")
                                   : above.Exists()   ? QStringLiteral("is a file, where a folder must be")
                                                      : QStringLiteral("is a link to a place that is not there")),
                          ENOTDIR);
    // Any mkpath failure is reported as EACCES, whatever the system's real cause.
    if (!QDir().mkpath(m_path))
        throw IOException(QStringLiteral("Cannot create the folder %1.").arg(NativePath()), EACCES);
}

void FolderItem::CopyTo(const FolderItem& destination) const {
    if (isNull() || destination.isNull())
        throw IOException(QStringLiteral("The file has no path."), ENOENT);
    const QFileInfo source(m_path);
    if (!source.exists())
        throw IOException(QStringLiteral("Cannot copy %1: the file does not exist.").arg(NativePath()), ENOENT);
    if (source.isDir())
        throw IOException(QStringLiteral("Cannot copy %1: it is a folder.").arg(NativePath()), EISDIR);

    // When destination is an existing folder, the copy keeps this item's name: /x/t.db copied to
    // the folder /y lands at /y/t.db.
    const FolderItem target = destination.IsFolder() ? destination.Child(Name()) : destination;
    // Cleaned paths are compared as text, so this catches only the same spelling of the source.
    if (target == *this)
        throw IOException(QStringLiteral("Cannot copy %1 onto itself.").arg(NativePath()), EINVAL);
    const FolderItem folder = target.Parent();
    if (folder.IsLink() && folder.isLinkLoop())
        throw IOException(QStringLiteral("Cannot copy to %1: %2 is a link that leads round in a loop.")
                              .arg(target.NativePath(), folder.NativePath()),
                          ELOOP);
    if (folder.Exists() && !folder.IsFolder())
        throw IOException(QStringLiteral("Cannot copy to %1: a file stands at %2, where the folder must be.")
                              .arg(target.NativePath(), folder.NativePath()),
                          ENOTDIR);
    if (!folder.IsFolder())
        throw IOException(QStringLiteral("Cannot copy to %1: the folder does not exist.").arg(target.NativePath()),
                          ENOENT);

    // The source is opened before the replacement exists, so an unreadable source leaves no
    // temporary file behind.
    QFile in(m_path);
    if (!in.open(QIODevice::ReadOnly))
        throw IOException(QStringLiteral("Cannot read %1: %2").arg(NativePath(), ioErrorText(in)), EACCES);

    // The copy is written under a temporary name beside the target and renamed over it only
    // when complete, so a full disk or a failed read never leaves a half file.
    FileReplacement replacement(target);
    QFile out;
    // DontCloseHandle leaves the descriptor with replacement, which still syncs and renames it at
    // Commit.
    if (!out.open(replacement.Handle(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        throw IOException(replacement.CannotWrite(ioErrorText(out)), EACCES);
    auto writeFailed = [&](int code) {
        return IOException(replacement.CannotWrite(writeFailureText(out, code)), code);
    };
    // Reads 64 KiB at a time until read returns 0. Any exception thrown in this loop leaves
    // replacement uncommitted, so its destructor removes the partial file.
    char buffer[64 * 1024];
    for (;;) {
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got < 0)
            throw IOException(QStringLiteral("Cannot read %1: %2").arg(NativePath(), ioErrorText(in)), EIO);
        if (got == 0)
            break;
        if (const int code = writeWhole(out, buffer, got))
            throw writeFailed(code);
    }
    // Closing out flushes Qt's buffer into the descriptor before Commit forces that descriptor to
    // the disk.
    out.close();
    // The copy belongs to the user, whatever the source's permissions: a template installed
    // read-only must not give a store that can never be written. The temporary file is made so.
    replacement.Commit();
}

void FolderItem::Remove() const {
    if (isNull())
        throw IOException(QStringLiteral("The file has no path."), ENOENT);
    const QFileInfo info(m_path);
    // A dangling link fails exists() but still counts as something to remove, through isSymLink.
    if (!info.exists() && !info.isSymLink())
        throw IOException(QStringLiteral("Cannot remove %1: it does not exist.").arg(NativePath()), ENOENT);
    if (info.isDir()) {
        if (!QDir().rmdir(m_path))
            throw IOException(
                QStringLiteral("Cannot remove the folder %1: it is not empty or not writable.").arg(NativePath()),
                ENOTEMPTY);
        return;
    }
    QFile file(m_path);
    if (!file.remove())
        throw IOException(QStringLiteral("Cannot remove %1: %2").arg(NativePath(), ioErrorText(file)), EACCES);
}

QString FolderItem::NativePath() const {
    return QDir::toNativeSeparators(m_path);
}

QString FolderItem::DisplayName() const {
    return Name();
}

QString FolderItem::Name() const {
    return QFileInfo(m_path).fileName();
}

qint64 FolderItem::Length() const {
    const QFileInfo info(m_path);
    // QFileInfo::isFile is false for a folder or a missing item, so both give 0 rather than a
    // size.
    return (isNull() || !info.isFile()) ? 0 : info.size();
}

} // namespace platform
