#include "platform/graphics/SystemFont.h"

#include <QPaintDevice>

#include <QFontDatabase>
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
