#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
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
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int left, int top, int width, int height);
    void SetLocks(bool left, bool top, bool right, bool bottom);
    bool LockLeft() const { return m_lockLeft; }
    bool LockTop() const { return m_lockTop; }
    bool LockRight() const { return m_lockRight; }
    bool LockBottom() const { return m_lockBottom; }

    bool Enabled() const;
    virtual void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    QString Tooltip() const;
    void SetTooltip(const QString& text);
    // Keyboard tabbing: the order among the controls of one container, and whether the
    // control takes part at all.
    int TabIndex() const { return m_tabIndex; }
    void SetTabIndex(int index);
    bool AllowTabStop() const { return m_tabStop; }
    void SetAllowTabStop(bool allow);
    void SetFocus();
    bool HasFocus() const;

    // Font: an empty name or "System" is the platform's system font; size in points, 0 the default.
    void SetFont(const QString& name, double size, bool bold = false, bool italic = false, bool underline = false);
    double FontSize() const;
    bool Bold() const;
    void SetTextColor(const QColor& color);

    void Refresh(); // repaint now or soon

    // Events common to all controls.
    std::function<void()> Opening;
    std::function<void()> FocusReceived;
    std::function<void()> FocusLost;

    // The wrapped widget: for the platform and for tests only.
    QWidget* widget() const { return m_widget; }

protected:
    // Each concrete control calls this once from its constructor with the widget it made.
    // The widget is parented into the window (or the parent control) and placed.
    void setWidget(QWidget* widget);
    // The widget that children of this control are placed into (by default widget()).
    virtual QWidget* childContainer() const { return m_widget; }

private:
    friend class DesktopWindow;
    void applyGeometry();

    DesktopWindow* m_window;
    QString m_name;
    DesktopUIControl* m_parent;
    QPointer<QWidget> m_widget;
    int m_left = 0, m_top = 0, m_width = 80, m_height = 22;
    bool m_lockLeft = true, m_lockTop = true, m_lockRight = false, m_lockBottom = false;
    int m_tabIndex = 0;
    bool m_tabStop = true;
    // Distances to the window's right and bottom edges, taken when the control is placed,
    // kept by the right and bottom locks.
    int m_rightGap = 0, m_bottomGap = 0;
};

} // namespace platform
