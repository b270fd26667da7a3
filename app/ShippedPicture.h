#pragma once

#include "platform/graphics/Picture.h"

#include <QString>
#include <utility>

// One picture that ships with the program as a PNG file in the resources folder. It is read
// on first use and then kept for the rest of the run, so every caller gets the same picture
// object. While the file gives no picture (missing or undecodable) nothing is kept and the
// next call tries again.
class ShippedPicture {
public:
    explicit ShippedPicture(QString fileName) : m_fileName(std::move(fileName)) {}

    // The picture, or a nil picture when the file gives none.
    platform::Picture get();

private:
    QString m_fileName;
    platform::Picture m_cache;
};
