#include "platform/files/TextOutputStream.h"

#include "platform/core/DebugLog.h"
#include "platform/files/DiskSync.h"
#include "platform/files/IOException.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <exception>

namespace platform {

namespace {

// QSaveFile forces the new file to the disk before it renames it over the old one; the
// rename reaches the disk with the folder.
void syncFolderOf(const QString& file) {
    syncFolderToDisk(QFileInfo(file).absolutePath());
}

} // namespace

TextOutputStream::TextOutputStream(std::unique_ptr<QSaveFile> file)
    : m_file(std::move(file)), m_exceptionsAtStart(std::uncaught_exceptions()) {}

TextOutputStream::~TextOutputStream() {
    if (!m_file || !m_file->isOpen())
        return;
    // Left by an error: the old file stays as it was.
    if (std::uncaught_exceptions() > m_exceptionsAtStart) {
        m_file->cancelWriting();
        return;
    }
    if (!m_file->commit())
        DebugLog(QStringLiteral("Cannot write %1: %2").arg(m_file->fileName(), m_file->errorString()));
    else
        syncFolderOf(m_file->fileName());
}

std::unique_ptr<TextOutputStream> TextOutputStream::Create(const FolderItem& file) {
    if (file.isNull())
        throw IOException(QStringLiteral("The file has no path."), ENOENT);
    if (file.IsFolder())
        throw IOException(QStringLiteral("Cannot write %1: it is a folder.").arg(file.NativePath()), EISDIR);
    auto device = std::make_unique<QSaveFile>(file.NativePath());
    if (!device->open(QIODevice::WriteOnly))
        throw IOException(QStringLiteral("Cannot write %1: %2").arg(file.NativePath(), device->errorString()), EACCES);
    // What the program writes is the user's own (a name and a birth date): readable and
    // writable by the owner only, whatever the umask or an earlier file allowed. Set on the
    // temporary file before anything is written to it, so no reader gets in between.
    if (!device->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QString reason = device->errorString();
        device->cancelWriting();
        throw IOException(QStringLiteral("Cannot write %1: %2").arg(file.NativePath(), reason), EACCES);
    }
    return std::unique_ptr<TextOutputStream>(new TextOutputStream(std::move(device)));
}

void TextOutputStream::WriteAllAtomically(const FolderItem& file, const QString& text) {
    auto stream = Create(file);
    stream->Write(text);
    stream->Close();
}

void TextOutputStream::Write(const QString& text) {
    if (!m_file || !m_file->isOpen())
        throw IOException(QStringLiteral("The file is closed."), EBADF);
    const QByteArray bytes = text.toUtf8();
    // Flushed at once: a full disk shows here, where the error cancels the write. Left in the
    // buffer, it would fail unnoticed at commit, which then puts an empty file in place.
    if (m_file->write(bytes) != bytes.size() || !m_file->flush())
        throw IOException(QStringLiteral("Cannot write %1: %2").arg(m_file->fileName(), m_file->errorString()), EIO);
}

void TextOutputStream::Close() {
    if (!m_file || !m_file->isOpen())
        return;
    if (!m_file->commit())
        throw IOException(QStringLiteral("Cannot write %1: %2").arg(m_file->fileName(), m_file->errorString()), EIO);
    syncFolderOf(m_file->fileName());
}

} // namespace platform
