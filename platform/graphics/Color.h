#pragma once

#include <QColor>

namespace platform {

// Colours are QColor values. Alpha follows Qt: 255 is opaque, 0 fully transparent.
using Color = QColor;

// An opaque colour from red, green and blue, each 0 to 255.
inline Color RGB(int red, int green, int blue) {
    return QColor(red, green, blue);
}

// A colour with an alpha value (255 opaque, 0 transparent).
inline Color RGBA(int red, int green, int blue, int alpha) {
    return QColor(red, green, blue, alpha);
}

// An opaque colour written as six hexadecimal digits, 0xRRGGBB (0xC0C0C0).
inline Color HexColor(unsigned int rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

} // namespace platform
