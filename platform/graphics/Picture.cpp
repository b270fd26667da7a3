/*
 * Holds a Picture's pixels as one ARGB32 QImage in a shared Data block, so copies of a Picture
 * share both the pixels and one lazily made Graphics. New pictures come from the sized constructor
 * or from fromImage, which normalises the format. A decode failure or a null image gives nil (no
 * Data). Each accessor checks for nil first and then returns zero, an empty value or nothing.
 */
#include "platform/graphics/Picture.h"

#include "platform/core/RuntimeException.h"
#include "platform/graphics/Graphics.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace platform {

struct Picture::Data {
    explicit Data(QImage img) : image(std::make_shared<QImage>(std::move(img))) {}
    // Kept behind a shared_ptr so that the Graphics made in Graphics() can be handed the same
    // image it draws into.
    std::shared_ptr<QImage> image;
    std::unique_ptr<platform::Graphics> graphics;
};

namespace {

// One pixel format for every picture, so pixel reads and writes are exact.
QImage normalised(const QImage& image) {
    return image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
}

const char* formatName(Picture::Formats format) {
    return format == Picture::Formats::JPEG ? "JPEG" : "PNG";
}

} // namespace

Picture::Picture(int width, int height) {
    // Sizes below 1 are raised to 1, so Picture(0, -5) is a 1x1 transparent picture rather than a
    // null image.
    QImage image(qMax(1, width), qMax(1, height), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    m_data = std::make_shared<Data>(std::move(image));
}

Picture Picture::Open(const QString& path) {
    QImageReader reader(path);
    // Applies the file's orientation metadata so the pixels come out upright; a missing file reads
    // as a null image and so gives nil.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    return fromImage(image);
}

Picture Picture::FromData(const QByteArray& data) {
    QImage image;
    if (!image.loadFromData(data))
        return {};
    return fromImage(image);
}

QByteArray Picture::ToData(Formats format, int quality) const {
    if (!m_data)
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no alpha channel, so the pixels are converted to RGB32 first; PNG keeps the ARGB32
    // pixels as they are.
    const QImage image =
        format == Formats::JPEG ? m_data->image->convertToFormat(QImage::Format_RGB32) : *m_data->image;
    image.save(&buffer, formatName(format), quality);
    return bytes;
}

bool Picture::Save(const QString& path, Formats format, int quality) const {
    if (!m_data)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = ToData(format, quality);
    // Counts as saved only when the encoded bytes are non-empty and every one of them was written.
    return !bytes.isEmpty() && file.write(bytes) == bytes.size();
}

int Picture::Width() const {
    return m_data ? m_data->image->width() : 0;
}
int Picture::Height() const {
    return m_data ? m_data->image->height() : 0;
}

platform::Graphics& Picture::Graphics() const {
    if (!m_data)
        throw NilObjectException(QStringLiteral("The picture is nil."));
    // Made on the first call and stored in the shared Data, so every copy of this Picture gets the
    // same drawing context.
    if (!m_data->graphics)
        m_data->graphics = std::make_unique<platform::Graphics>(m_data->image);
    return *m_data->graphics;
}

Color Picture::Pixel(int x, int y) const {
    if (!m_data || !m_data->image->valid(x, y))
        return {};
    return m_data->image->pixelColor(x, y);
}

void Picture::SetPixel(int x, int y, const Color& color) {
    if (!m_data || !m_data->image->valid(x, y))
        return;
    m_data->image->setPixelColor(x, y, color);
}

Picture Picture::Clone() const {
    if (!m_data)
        return {};
    // copy() duplicates the pixels, so the clone has its own Data and no Graphics of its own yet.
    return fromImage(m_data->image->copy());
}

QImage Picture::toImage() const {
    return m_data ? *m_data->image : QImage();
}

Picture Picture::fromImage(const QImage& image) {
    if (image.isNull())
        return {};
    Picture picture;
    picture.m_data = std::make_shared<Data>(normalised(image));
    return picture;
}

} // namespace platform
