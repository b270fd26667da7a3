/*
 * Provides a dark palette for tests, a scoped guard that swaps a palette into the application and
 * back, and a measure of text contrast on rendered pixels. WindowShot grabs the whole window once
 * and brings the picture to widget pixels. Each query moves a widget's area into window
 * coordinates before the free textContrast counts the colours there.
 */
#include "support/TextContrast.h"

#include "platform/graphics/Contrast.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QWidget>

namespace testsupport {

QPalette darkDesktopPalette() {
    const QColor text(0xf0f0f0), grey(0x323232);
    // window text, button, light, dark, mid, text, bright text, base, window
    QPalette palette(text, grey, QColor(0x4b4b4b), QColor(0x212121), QColor(0x262626), text, QColor(0x4b4b4b),
                     QColor(0x242424), grey);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(0x828282));
    palette.setColor(QPalette::Disabled, QPalette::Base, grey);
    palette.setColor(QPalette::Highlight, QColor(0x308cc6));
    palette.setColor(QPalette::HighlightedText, text);
    palette.setColor(QPalette::Link, QColor(0x308cc6));
    palette.setColor(QPalette::AlternateBase, QColor(0x2b2b2b));
    palette.setColor(QPalette::PlaceholderText, text);
    return palette;
}

// The old palette is read in the initialiser, before setPalette replaces it, so the destructor
// restores whatever was in force before.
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
    // An area wholly outside the image counts no pixels and gives 1, as an area without text does.
    if (counts.isEmpty())
        return 1.0;
    QRgb background = counts.constBegin().key();
    // Strict greater-than: on a tie, the colour met first in the hash's order stays the
    // background.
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
    // E.g. a widget whose origin lies at (10, 20) in the window, asked for (0, 0, 50, 16), is
    // measured at (10, 20, 50, 16) in the shot.
    const QRect local = area.isEmpty() ? widget->rect() : area;
    return testsupport::textContrast(m_image, local.translated(widget->mapTo(m_window, QPoint(0, 0))));
}

} // namespace testsupport
