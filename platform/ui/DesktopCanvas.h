#pragma once

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/DesktopUIControl.h"

#include <QList>
#include <QRect>

namespace platform {

// A surface the program draws on. Each repaint draws the backdrop picture at the top-left
// corner (at its own size), then raises Paint with a context over the whole canvas and the
// areas to repaint. A transparent canvas shows what lies under it where nothing is drawn; an
// opaque one is first filled with the window's background. A canvas may lie over other
// controls (made later, it lies on top).
class DesktopCanvas : public DesktopUIControl {
    Q_OBJECT
public:
    DesktopCanvas(DesktopWindow* window, const QString& name, DesktopUIControl* parent = nullptr);

    Picture Backdrop() const { return m_backdrop; }
    void SetBackdrop(const Picture& picture);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);
    // Whether the canvas takes the keyboard focus (when clicked or tabbed to).
    void SetAllowFocus(bool allow);

    std::function<void(Graphics& g, const QList<QRect>& areas)> Paint;
    std::function<void(int x, int y)> DoublePressed;

protected:
    virtual void handlePaint(Graphics& g, const QList<QRect>& areas);
    virtual void handleDoublePressed(int x, int y);

private:
    friend class CanvasWidget;
    Picture m_backdrop;
    bool m_transparent = false;
};

} // namespace platform
