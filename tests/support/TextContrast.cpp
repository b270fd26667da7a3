#include "support/TextContrast.h"

#include "platform/graphics/Contrast.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QWidget>

namespace testsupport {

QPalette darkDesktopPalette() {
    QPalette palette;
    const auto set = [&palette](QPalette::ColorRole role, QRgb normal, QRgb disabled) {
        palette.setColor(QPalette::Active, role, QColor(normal));
        palette.setColor(QPalette::Inactive, role, QColor(normal));
        palette.setColor(QPalette::Disabled, role, QColor(disabled));
    };
    set(QPalette::WindowText, 0xf0f0f0, 0x828282);
    set(QPalette::Button, 0x323232, 0x323232);
    set(QPalette::Light, 0x4b4b4b, 0x4b4b4b);
    set(QPalette::Midlight, 0x2a2a2a, 0x2a2a2a);
    set(QPalette::Dark, 0x212121, 0xbebebe);
    set(QPalette::Mid, 0x262626, 0x262626);
    set(QPalette::Text, 0xf0f0f0, 0x828282);
    set(QPalette::BrightText, 0x4b4b4b, 0x4b4b4b);
    set(QPalette::ButtonText, 0xf0f0f0, 0x828282);
    set(QPalette::Base, 0x242424, 0x323232);
    set(QPalette::Window, 0x323232, 0x323232);
    set(QPalette::Shadow, 0x191919, 0x252525);
    set(QPalette::Highlight, 0x308cc6, 0x919191);
    set(QPalette::HighlightedText, 0xf0f0f0, 0xf0f0f0);
    set(QPalette::Link, 0x308cc6, 0x308cc6);
    set(QPalette::AlternateBase, 0x2b2b2b, 0x2b2b2b);
    set(QPalette::PlaceholderText, 0xf0f0f0, 0xf0f0f0);
    return palette;
}

DesktopPalette::DesktopPalette(const QPalette& palette) : m_old(QApplication::palette()) {
    QApplication::setPalette(palette);
}

DesktopPalette::~DesktopPalette() {
    QApplication::setPalette(m_old);
}

double textContrast(const QImage& image, const QRect& area) {
    const QRect inside = area.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    if (counts.isEmpty())
        return 1.0;
    QRgb background = counts.constBegin().key();
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        if (it.value() > counts.value(background))
            background = it.key();
    double best = 1.0;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        best = std::max(best, platform::contrastRatio(QColor(it.key()), QColor(background)));
    return best;
}

WindowShot::WindowShot(QWidget* widgetOfTheWindow) : m_window(widgetOfTheWindow->window()) {
    const QImage image = m_window->grab().toImage();
    // grab() renders at the device pixel ratio; the areas are in the widgets' own pixels.
    m_image = image.devicePixelRatio() == 1.0
                  ? image
                  : image.scaled(m_window->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

double WindowShot::textContrast(const QWidget* widget, const QRect& area) const {
    const QRect local = area.isEmpty() ? widget->rect() : area;
    return testsupport::textContrast(m_image, local.translated(widget->mapTo(m_window, QPoint(0, 0))));
}

} // namespace testsupport
