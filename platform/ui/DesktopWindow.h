#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace platform {

class DesktopUIControl;
class DesktopMenuBar;

// A top-level window. A program's window class derives from it, makes its controls in its
// constructor (the layout) and attaches its handlers there. The window keeps its controls in
// creation order (Controls()) and its non-visual objects, such as table connections, in
// Objects(). Opening is raised once, the first time the window is shown; Closing when the
// user or the program closes it (return true to refuse the close).
//
// Implicit instances: a program's window class has a free accessor function that returns the
// live instance or makes one; it holds the instance in a QPointer, so a closed window (which
// deletes itself) is made anew on the next call.
class DesktopWindow : public QObject {
    Q_OBJECT
public:
    enum class Locations { Default = 0, ParentWindow = 1, MainScreen = 2, ParentWindowScreen = 3 };

    DesktopWindow();
    ~DesktopWindow() override;

    QString Title() const;
    void SetTitle(const QString& title);
    // The content area's size.
    int Width() const;
    int Height() const;
    void SetSize(int width, int height);
    void SetMinimumSize(int width, int height);
    void SetMaximumSize(int width, int height);
    void SetResizeable(bool resizeable);
    void SetLocation(Locations location);
    void SetBackgroundColor(const QColor& color); // and switches the background colour on

    void Show();        // non-modal; raises Opening the first time
    void ShowModal();   // modal; returns when the window is closed
    void Hide();
    void Close();       // asks Closing; when not refused, closes and deletes the window later
    bool Visible() const;

    // The application's menu bar shown in this window (nullptr: none).
    void SetMenuBar(DesktopMenuBar* menuBar);

    const QList<DesktopUIControl*>& Controls() const { return m_controls; }
    const QList<QObject*>& Objects() const { return m_objects; }
    // Registers a non-visual object (the window does not take ownership unless it is a QObject child).
    void addObject(QObject* object);

    std::function<void()> Opening;
    std::function<bool()> Closing; // true refuses the close
    std::function<void()> Resized;

    // The top-level widget: for the platform and for tests only.
    QWidget* widget() const;
    // The widget that controls lying directly on the window are placed into.
    QWidget* contentWidget() const;

private:
    friend class DesktopUIControl;
    void registerControl(DesktopUIControl* control);
    void unregisterControl(DesktopUIControl* control);
    class Frame;
    Frame* m_frame;
    QList<DesktopUIControl*> m_controls;
    QList<QObject*> m_objects;
    bool m_opened = false;
};

} // namespace platform
