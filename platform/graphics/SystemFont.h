#pragma once

#include <QString>

class QFont;
class QPaintDevice;

namespace platform {

// The family the program's "System" font stands for: the Windows system font when it is
// installed, else a family with the same widths as Arial, else the application's font. The
// windows are laid out for the Windows font's widths, so a wider stand-in would cut texts off.
QString systemFontFamily();

// Puts the colour emoji font right after the font's own family. Printed reports need a font of
// emoji in outlines, and once one is installed the system falls back on it for emoji in the
// windows too, where they would show in black and white.
void preferColourEmoji(QFont& font);

// Font sizes in windows, drawings and reports are in the program's own points: 72 to the inch
// of the device, so a size of 12 is 12 pixels on a screen and 12 points on a 72-dpi page. The
// layouts were made for that unit; Qt's points follow the screen's dots per inch instead.
double qtPointSize(double size, const QPaintDevice* device);
double sizeFromQtPoints(double qtPoints, const QPaintDevice* device);

} // namespace platform
