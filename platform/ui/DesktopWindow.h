#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>

class QScrollArea;
class QWidget;

namespace platform {

class DesktopUIControl;
class DesktopMenuBar;

// A top-level window. A program's window class derives from it, makes its controls in its
// constructor (the layout) and attaches its handlers there. The window keeps its controls in
// creation order (Controls()) and its non-visual objects, such as table connections, in
// Objects().
//
// Opening: the controls' Opening events (in creation order), then the window's, are raised
// once: by ensureOpened(), which implicitInstance() calls right after making a window, or
// else at the first Show. Closing is asked when the user or the program closes the window
// (return true to refuse); then the controls' Closing events are raised, the window is hidden
// and deleted later.
//
// Implicit instances: a program's window class has a free accessor function that returns the
// live instance or makes one, holding it in a QPointer:
//     winAbout* winAboutInstance() { static QPointer<winAbout> w; return implicitInstance(w); }
// A closed window counts as gone at once (isClosed), so the next call makes a new one.
class DesktopWindow : public QObject {
    Q_OBJECT
public:
    enum class Locations { Default = 0, ParentWindow = 1, MainScreen = 2, ParentWindowScreen = 3 };

    DesktopWindow();
    ~DesktopWindow() override;

    QString Title() const;
    void SetTitle(const QString& title);
    // The content area's size (the menu bar lies outside it).
    int Width() const { return m_contentWidth; }
    int Height() const { return m_contentHeight; }
    void SetSize(int width, int height);
    void SetMinimumSize(int width, int height);
    void SetMaximumSize(int width, int height);
    void SetResizeable(bool resizeable);
    void SetTitleBarButtons(bool close, bool minimize, bool maximize);
    void SetLocation(Locations location);
    // Makes the window scrollable, for good. A scrollable window never lays its controls out
    // smaller than the content size it had when it opened: where it is smaller, its content
    // scrolls (scroll bars only while they are needed, and a control taking the keyboard focus
    // is scrolled into view), and it first shows within the screen's available area, shrunk as
    // far as needed.
    void SetScrollable();
    // Switches the background colour on. The window's text then follows it rather than the
    // desktop: see WindowPalette.
    void SetBackgroundColor(const QColor& color);

    void Show();      // non-modal; raises Opening the first time; brings a minimised window back
    void ShowModal(); // modal; returns when the window is closed
    void Hide();
    void Close(); // asks Closing; when not refused, closes and deletes the window later
    bool Visible() const;
    void SetVisible(bool visible); // true shows, false hides
    // Repaints the window's controls, at once or at the next turn of the event loop.
    void Refresh(bool immediately = false);

    // The menu bar shown in this window (nullptr: none). A new window shows the application's
    // menu bar when the application has one.
    void SetMenuBar(DesktopMenuBar* menuBar);
    DesktopMenuBar* MenuBar() const { return m_menuBar; }

    const QList<DesktopUIControl*>& Controls() const { return m_controls; }
    const QList<QObject*>& Objects() const { return m_objects; }
    // Registers a non-visual object (the window does not take ownership unless it is a QObject child).
    void addObject(QObject* object);
    // The control of that name, or nullptr.
    DesktopUIControl* controlNamed(const QString& name) const;
    // The control that holds the keyboard focus, or nullptr.
    DesktopUIControl* Focus() const;

    std::function<void()> Opening;
    std::function<bool()> Closing; // true refuses the close
    // The desktop session asks the program to keep its data (a checkpoint, after which the
    // program goes on, or a logout): the window keeps what it can without changing what it shows,
    // asking the person only where mayAsk is true; true when the person chose to stay, which
    // stops a logout. The window is not closed here: after a logout the session ends the program.
    std::function<bool(bool mayAsk)> SessionEnding;
    std::function<void()> Resized;
    std::function<void()> Activated;
    std::function<void()> Deactivated;

    // Raises the Opening events now unless they have been raised already.
    void ensureOpened();
    bool isOpened() const { return m_opened; }
    // True from the moment the window has accepted a close.
    bool isClosed() const { return m_closed; }

    // The top-level widget: for the platform and for tests only.
    QWidget* widget() const;
    // The widget that controls lying directly on the window are placed into.
    QWidget* contentWidget() const;
    // The keyboard order of the tab-stop controls, as last computed (for tests).
    QList<DesktopUIControl*> tabOrder() const;

    // All open (not closed) windows, front-most first.
    static QList<DesktopWindow*> openWindows();

private:
    friend class DesktopUIControl;
    friend class DesktopApplication;
    class Frame;
    void registerControl(DesktopUIControl* control);
    void unregisterControl(DesktopUIControl* control);
    void contentResized(int width, int height);
    void updateTabOrder();
    bool tabToNext(bool forward);
    void tabOrderChanged();
    void closeRequested(bool* accepted);
    void focusMoved(QWidget* from, QWidget* to);
    void pressDefaultButton(bool cancel, bool* handled);
    // Fits a scrollable window within its screen and centres a window whose location asks for
    // it, once, when it first shows; the window then stays where the person or the window
    // manager puts it.
    void placeOnFirstShow();
    QSize layoutSizeFor(int width, int height) const;
    void scrollIntoView(QWidget* widget);
    // Gives the content area the palette WindowPalette makes for the colours this window and
    // its controls fix.
    void applyPalette();

    Frame* m_frame;
    QWidget* m_content;
    QScrollArea* m_scroller = nullptr;
    DesktopMenuBar* m_menuBar = nullptr;
    QList<DesktopUIControl*> m_controls;
    QList<QObject*> m_objects;
    QList<DesktopUIControl*> m_tabOrder;
    // The widgets the Tab key visits, in order.
    QList<QPointer<QWidget>> m_tabChain;
    // Where each control stands in that order: its widget and the part of m_tabChain that its
    // own stops take (empty for a control that is no tab stop), so that Tab from a control
    // reached by a click goes on from its place.
    struct TabPlace {
        QPointer<QWidget> widget;
        qsizetype begin, end;
    };
    QList<TabPlace> m_tabPlaces;
    int m_contentWidth = 300, m_contentHeight = 300;
    // The size the controls are laid out for.
    int m_layoutWidth = 300, m_layoutHeight = 300;
    Locations m_location = Locations::Default;
    QColor m_background; // invalid: the desktop's window colour
    bool m_opened = false;
    bool m_closing = false;
    bool m_closed = false;
    bool m_placed = false;
    bool m_destroying = false;
};

// The implicit instance of window class W held in slot: the live instance, or a new one whose
// Opening events have been raised. A window that is visible when made is shown by its caller.
template <class W> W* implicitInstance(QPointer<W>& slot) {
    if (slot.isNull() || slot->isClosed()) {
        slot = new W();
        slot->ensureOpened();
    }
    return slot.data();
}

} // namespace platform
