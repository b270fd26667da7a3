#pragma once

#include <QImage>
#include <QPalette>
#include <QRect>

class QWidget;

namespace testsupport {

// The palette a dark desktop theme hands Qt (GNOME's Adwaita dark through the gtk3 platform
// theme): light text on dark greys.
QPalette darkDesktopPalette();

// Sets the application's palette for the object's lifetime, as a desktop theme does, and puts
// the old one back after.
class DesktopPalette {
public:
    explicit DesktopPalette(const QPalette& palette);
    ~DesktopPalette();
    DesktopPalette(const DesktopPalette&) = delete;
    DesktopPalette& operator=(const DesktopPalette&) = delete;

private:
    QPalette m_old;
};

// The contrast of the text painted in area of image: its background is the colour most pixels
// have, its text the pixel that stands out most from it. An area without text gives 1.
double textContrast(const QImage& image, const QRect& area);

// A picture of a whole window as it paints itself now, to measure the texts of its widgets on
// what lies behind them.
class WindowShot {
public:
    explicit WindowShot(QWidget* widgetOfTheWindow);
    // The contrast of the text in area of widget (in its own pixels; its whole rectangle when
    // area is empty).
    double textContrast(const QWidget* widget, const QRect& area = {}) const;

private:
    QWidget* m_window;
    QImage m_image;
};

} // namespace testsupport
