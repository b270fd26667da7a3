#include "platform/graphics/SystemFont.h"

#include <QPaintDevice>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

namespace platform {

QString systemFontFamily() {
    static const QString family = [] {
        for (const char* candidate : {"Segoe UI", "Arial", "Liberation Sans", "Nimbus Sans"})
            if (QFontDatabase::hasFamily(QString::fromLatin1(candidate)))
                return QString::fromLatin1(candidate);
        return QGuiApplication::font().family();
    }();
    return family;
}

void preferColourEmoji(QFont& font) {
    static const QString colourEmoji = QStringLiteral("Noto Color Emoji");
    static const bool installed = QFontDatabase::hasFamily(colourEmoji);
    if (!installed)
        return;
    // A family the system stands another in for (Arial) is found only on its own, so the list
    // names the family actually drawn with.
    const QString family = QFontInfo(font).family();
    if (family != colourEmoji)
        font.setFamilies({family, colourEmoji});
}

namespace {
double dotsPerInch(const QPaintDevice* device) {
    const int dpi = device ? device->logicalDpiY() : 0;
    return dpi > 0 ? dpi : 72.0;
}
} // namespace

double qtPointSize(double size, const QPaintDevice* device) {
    return size * 72.0 / dotsPerInch(device);
}

double sizeFromQtPoints(double qtPoints, const QPaintDevice* device) {
    return qtPoints * dotsPerInch(device) / 72.0;
}

} // namespace platform
