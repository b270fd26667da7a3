#pragma once

#include "platform/graphics/Color.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>

namespace platform {

class Graphics;

// A picture. Picture is a reference, like an object variable: copies refer to the same
// picture (drawing into one shows in all of them), and a default-made Picture is nil.
// operator== compares identity; use IsNil() (or the bool conversion) to test for nil.
class Picture {
public:
    enum class Formats { PNG, JPEG };

    Picture() = default; // nil
    // A new picture of the given size, fully transparent.
    Picture(int width, int height);

    // Loads a PNG or JPEG file; nil when the file is missing or cannot be decoded.
    static Picture Open(const QString& path);
    // Decodes PNG or JPEG bytes; nil when they cannot be decoded.
    static Picture FromData(const QByteArray& data);
    // Encodes the picture; quality 0 to 100 for JPEG (-1 the default). Empty for a nil picture.
    QByteArray ToData(Formats format = Formats::PNG, int quality = -1) const;
    // Writes the picture to a file as PNG or JPEG; false when it cannot be written.
    bool Save(const QString& path, Formats format = Formats::PNG, int quality = -1) const;

    bool IsNil() const { return !m_data; }
    explicit operator bool() const { return m_data != nullptr; }
    bool operator==(const Picture& other) const { return m_data == other.m_data; }
    bool operator!=(const Picture& other) const { return m_data != other.m_data; }

    // 0 for a nil picture.
    int Width() const;
    int Height() const;

    // The picture's own drawing context; its state is kept between calls. A nil picture
    // raises NilObjectException.
    platform::Graphics& Graphics() const;

    // Per-pixel colour (with alpha). Outside the picture or on a nil picture Pixel gives an
    // invalid colour and SetPixel does nothing.
    Color Pixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);

    // A new picture holding a copy of this one's pixels (nil for nil).
    Picture Clone() const;

    // For the platform: the pixels, and a picture made from an image (nil for a null image).
    QImage toImage() const;
    static Picture fromImage(const QImage& image);

private:
    struct Data;
    std::shared_ptr<Data> m_data;
};

} // namespace platform
