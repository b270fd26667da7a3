/*
 * Backs the canvas with a private QWidget subclass that draws the backdrop itself, then hands a
 * Graphics over its painter and the dirty rectangles to handlePaint and so to Paint. Double clicks
 * reach DoublePressed in whole widget pixels. Both events go through dispatchEvent, and whether
 * the background is filled first follows autoFillBackground, which SetTransparent switches.
 */
#include "platform/ui/DesktopCanvas.h"

#include "platform/core/EventDispatch.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace platform {

class CanvasWidget : public QWidget {
public:
    explicit CanvasWidget(DesktopCanvas* owner) : m_owner(owner) {
        // Focus stays off until SetAllowFocus switches it on.
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        // The backdrop is drawn before Paint runs, so anything Paint draws lies over it.
        if (!m_owner->m_backdrop.IsNil())
            painter.drawImage(QPointF(0, 0), m_owner->m_backdrop.toImage());
        Graphics g(&painter, QRectF(rect()));
        QList<QRect> areas;
        // Each rectangle of the update region is passed on, so Paint can skip the untouched parts.
        for (const QRect& r : event->region())
            areas.append(r);
        dispatchEvent([&] { m_owner->handlePaint(g, areas); });
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        // toPoint rounds a fractional position to the nearest whole pixel.
        const QPoint p = event->position().toPoint();
        dispatchEvent([&] { m_owner->handleDoublePressed(p.x(), p.y()); });
    }

private:
    DesktopCanvas* m_owner;
};

DesktopCanvas::DesktopCanvas(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : DesktopUIControl(window, name, parent) {
    auto* canvas = new CanvasWidget(this);
    canvas->setAutoFillBackground(true);
    setWidget(canvas);
}

void DesktopCanvas::SetBackdrop(const Picture& picture) {
    m_backdrop = picture;
    Refresh();
}

void DesktopCanvas::SetTransparent(bool transparent) {
    m_transparent = transparent;
    // A transparent canvas gets no background fill before painting.
    widget()->setAutoFillBackground(!transparent);
    Refresh();
}

void DesktopCanvas::SetAllowFocus(bool allow) {
    widget()->setFocusPolicy(allow ? Qt::StrongFocus : Qt::NoFocus);
    widget()->setProperty("platformNaturalFocus", QVariant());
}

void DesktopCanvas::handlePaint(Graphics& g, const QList<QRect>& areas) {
    if (Paint)
        Paint(g, areas);
}

void DesktopCanvas::handleDoublePressed(int x, int y) {
    if (DoublePressed)
        DoublePressed(x, y);
}

} // namespace platform
