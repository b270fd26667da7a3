#include "platform/files/TextInputStream.h"

#include "platform/files/IOException.h"

#include <QFile>

#include <cerrno>

namespace platform {

TextInputStream::TextInputStream(std::unique_ptr<QFile> file) : m_file(std::move(file)) {}

TextInputStream::~TextInputStream() = default;

std::unique_ptr<TextInputStream> TextInputStream::Open(const FolderItem& file) {
    if (file.isNull())
        throw IOException(QStringLiteral("The file has no path."), ENOENT);
    if (!file.Exists())
        throw IOException(QStringLiteral("Cannot open %1: the file does not exist.").arg(file.NativePath()), ENOENT);
    if (file.IsFolder())
        throw IOException(QStringLiteral("Cannot open %1: it is a folder.").arg(file.NativePath()), EISDIR);
    auto device = std::make_unique<QFile>(file.NativePath());
    if (!device->open(QIODevice::ReadOnly))
        throw IOException(QStringLiteral("Cannot open %1: %2").arg(file.NativePath(), device->errorString()), EACCES);
    return std::unique_ptr<TextInputStream>(new TextInputStream(std::move(device)));
}

QString TextInputStream::ReadAll() {
    if (!m_file || !m_file->isOpen())
        throw IOException(QStringLiteral("The file is closed."), EBADF);
    const QByteArray bytes = m_file->readAll();
    if (m_file->error() != QFileDevice::NoError)
        throw IOException(QStringLiteral("Cannot read %1: %2").arg(m_file->fileName(), m_file->errorString()), EIO);
    return QString::fromUtf8(bytes);
}

void TextInputStream::Close() {
    if (m_file)
        m_file->close();
}

} // namespace platform
