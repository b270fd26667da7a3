#include "platform/files/TextInputStream.h"

#include "platform/files/IOException.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>

namespace platform {

namespace {

// Windows-1252's characters for the bytes 0x80 to 0x9F, where it differs from Latin-1. The
// five bytes it leaves undefined keep their Latin-1 (control) characters, so every byte reads
// as some character and writes back as the same one.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromWindows1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = (byte >= 0x80 && byte < 0xA0) ? QChar(Windows1252High[byte - 0x80]) : QChar(char16_t(byte));
    }
    return text;
}

// UTF-8, which this program writes; bytes that are not UTF-8 come from an older Windows
// program, and decoding them as UTF-8 would replace them with U+FFFD for good.
QString decodeText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return fromWindows1252(bytes);
}

} // namespace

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
    return decodeText(bytes);
}

void TextInputStream::Close() {
    if (m_file)
        m_file->close();
}

} // namespace platform
