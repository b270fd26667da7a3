#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>

class QWidget;

namespace platform {

class DesktopWindow;

// The base of every visible control. A control wraps one Qt widget (composition: code above
// the platform never touches the widget; the platform and tests reach it through widget()).
// Geometry is in pixels from the top-left of the window's content area, also for a control
// placed inside another control. A control is owned by its window and made in the window's
// constructor, in creation order; the window lists it in Controls().
//
// Events are public std::function members; empty means "no handler". Each is raised through
// a protected virtual handle...() method whose default raises the public member, so a
// subclass (a kit control) can act on the framework event and raise its own event of the same
// name from there. Everything raised goes through platform::dispatchEvent.
//
// Keys are given to KeyDown as text: the typed character, or for the special keys the
// character codes 8 backspace, 9 tab, 13 return/enter, 27 escape, 28 left, 29 right, 30 up,
// 31 down, 127 delete, 1 home, 4 end, 11 page up, 12 page down. Keys pressed with Ctrl, Alt
// or Meta are commands, not typed text, and are not given to KeyDown.
class DesktopUIControl : public QObject {
    Q_OBJECT
public:
    // parent: the control this one lies inside (a group box, a canvas, a picker), or nullptr
    // for the window itself. name: the control's name on the window ("txtName").
    DesktopUIControl(DesktopWindow* window, const QString& name, DesktopUIControl* parent = nullptr);
    ~DesktopUIControl() override;

    QString Name() const { return m_name; }
    DesktopWindow* Window() const { return m_window; }
    DesktopUIControl* Parent() const { return m_parent; }

    // Geometry and locks. A lock keeps the control's distance to that edge of the window
    // when the window is resized; locked to two opposite edges the control stretches.
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetBounds(int left, int top, int width, int height);
    void SetLocks(bool left, bool top, bool right, bool bottom);
    bool LockLeft() const { return m_lockLeft; }
    bool LockTop() const { return m_lockTop; }
    bool LockRight() const { return m_lockRight; }
    bool LockBottom() const { return m_lockBottom; }

    // The control's own Enabled and Visible settings (a control inside a disabled or hidden
    // one keeps its own setting).
    bool Enabled() const { return m_enabled; }
    virtual void SetEnabled(bool enabled);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    QString Tooltip() const;
    void SetTooltip(const QString& text);
    // Keyboard tabbing: the order among the controls of one container, and whether the
    // control takes part at all. A control that is not a tab stop still takes the focus when
    // it is clicked or given it by SetFocus.
    int TabIndex() const { return m_tabIndex; }
    void SetTabIndex(int index);
    bool AllowTabStop() const { return m_tabStop; }
    void SetAllowTabStop(bool allow);
    void SetFocus();
    bool HasFocus() const;

    // Font: an empty name or "System" is the platform's system font; size in points, 0 the default.
    void SetFont(const QString& name, double size, bool bold = false, bool italic = false, bool underline = false);
    QString FontName() const;
    double FontSize() const;
    bool Bold() const;
    bool Italic() const;
    bool Underline() const;
    virtual void SetTextColor(const QColor& color);
    // The control's background colour (an invalid colour: the platform's own).
    virtual void SetBackgroundColor(const QColor& color);

    // Repaints the control, at once or at the next turn of the event loop.
    void Refresh(bool immediately = false);

    // Removes the control from its window: raises Closing, hides it and deletes it later.
    void Close();

    // Events common to all controls.
    std::function<void()> Opening;
    std::function<void()> Closing;
    std::function<void()> FocusReceived;
    std::function<void()> FocusLost;
    // The key is text (see above); return true to keep the key from the control.
    std::function<bool(const QString& key)> KeyDown;
    std::function<void(const QString& key)> KeyUp;
    // Mouse positions are relative to the control. Return true from MouseDown to receive
    // MouseDrag and MouseUp for this press; false leaves the press to the control.
    std::function<bool(int x, int y)> MouseDown;
    std::function<void(int x, int y)> MouseDrag;
    std::function<void(int x, int y)> MouseUp;
    std::function<void(int x, int y)> MouseMove;
    std::function<void()> MouseEnter;
    std::function<void()> MouseExit;

    // The wrapped widget: for the platform and for tests only.
    QWidget* widget() const;
    // The widget that children of this control are placed into (by default widget()).
    virtual QWidget* childContainer() const;
    // The widgets that keyboard tabbing visits, in order, when the control is a tab stop (by
    // default the widget that takes the control's focus). Every other widget of the control is
    // passed over by the Tab key.
    virtual QList<QWidget*> tabWidgets() const;

protected:
    // Each concrete control calls this once from its constructor with the widget it made.
    // The widget is parented into the window (or the parent control) and placed.
    void setWidget(QWidget* widget);
    // Tells the window that the widgets of tabWidgets() have changed.
    void tabStopsChanged();
    // Routes keyboard and mouse input of another widget of the control (a viewport, an inner
    // editor) to the control's events as well.
    void watchInput(QWidget* inner);

    // Overridable raisers of the common events (the defaults raise the public members).
    virtual void handleOpening();
    virtual void handleClosing();
    virtual void handleFocusReceived();
    virtual void handleFocusLost();
    virtual bool handleKeyDown(const QString& key);
    virtual void handleKeyUp(const QString& key);
    virtual bool handleMouseDown(int x, int y);
    virtual void handleMouseDrag(int x, int y);
    virtual void handleMouseUp(int x, int y);
    virtual void handleMouseMove(int x, int y);
    virtual void handleMouseEnter();
    virtual void handleMouseExit();

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The widget's rectangle, in its parent widget, for the control's bounds there: by default
    // the bounds. A control whose content needs more room than its bounds give may take it.
    virtual QRect shownGeometry(const QRect& bounds) const;
    // Places the widget anew (after what shownGeometry reckons with has changed).
    void applyGeometry();

private:
    friend class DesktopWindow;
    void takeGaps(int contentWidth, int contentHeight);
    void applyLocks(int contentWidth, int contentHeight);

    DesktopWindow* m_window;
    QString m_name;
    DesktopUIControl* m_parent;
    QPointer<QWidget> m_widget;
    int m_left = 0, m_top = 0, m_width = 80, m_height = 22;
    bool m_lockLeft = true, m_lockTop = true, m_lockRight = false, m_lockBottom = false;
    bool m_enabled = true, m_visible = true;
    int m_tabIndex = 0;
    bool m_tabStop = true;
    bool m_mouseCaptured = false;
    bool m_closed = false;
    // The colours given with SetTextColor and SetBackgroundColor (invalid: the window's own).
    QColor m_fixedText, m_fixedBackground;
    // Distances to the window's right and bottom edges, taken when the control is placed,
    // kept by the right and bottom locks.
    int m_rightGap = 0, m_bottomGap = 0;
};

} // namespace platform
