#include "platform/graphics/SystemFont.h"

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

} // namespace platform
