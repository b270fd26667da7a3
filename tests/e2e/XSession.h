#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace testsupport {
class VirtualDisplay;
}

namespace e2e {

// A virtual X display of its own (Xvfb on a free display number, which only this account may
// use) for one test, and real input on it through xdotool. The server is stopped when the object
// goes.
class XSession {
public:
    // screen: the screen's width x height x depth.
    explicit XSession(const QString& screen = QStringLiteral("1280x1024x24"));
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // False, with the reason, when Xvfb or xdotool is missing or the server did not start.
    bool ok() const { return m_ok; }
    QString why() const { return m_why; }
    QString display() const { return m_display; }
    // Makes a program started with the environment a client of this display (DISPLAY and the
    // display's cookie).
    void addTo(QProcessEnvironment& environment) const;

    // Runs xdotool with the arguments on this display; its output, trimmed.
    QString xdotool(const QStringList& arguments, bool* succeeded = nullptr) const;
    // The visible windows whose name matches the pattern (a regular expression).
    QStringList visibleWindows(const QString& namePattern) const;
    QString focusedWindow() const;
    QString windowName(const QString& window) const;
    // Width and height of a window, or an empty list when it is gone.
    QList<int> windowSize(const QString& window) const;
    // The position of a window on the screen (x, y), or an empty list when it is gone.
    QList<int> windowPosition(const QString& window) const;
    // True once the window manager has framed the window and told its frame's size.
    bool framed(const QString& window) const;
    // The frame's borders around the window as the window manager tells them (left, right,
    // top with the title bar, bottom), or an empty list before it has framed the window.
    QList<int> frameExtents(const QString& window) const;
    // Moves a window to a position on the screen, as a person dragging its title bar does.
    void moveWindow(const QString& window, int x, int y) const;

    // Starts a window manager (openbox) on the display and waits until it manages windows.
    // False, with the reason in why, when there is none or it did not come up.
    bool startWindowManager(QString* why);
    // The top-level window that a click at a point of window (relative to its top-left corner)
    // would reach: another window may lie over it there. Moves the pointer to that point.
    QString windowAt(const QString& window, int x, int y) const;

    // Input: a click at a point of a window (relative to its top-left corner), typed text and
    // keys (xdotool key names such as "Return" or "ctrl+a", several separated by blanks), sent
    // to the focused window.
    void click(const QString& window, int x, int y) const;
    void type(const QString& text) const;
    void key(const QString& keys) const;

private:
    // Runs a program on this display; its output, trimmed.
    QString run(const QString& program, const QStringList& arguments, bool* succeeded = nullptr) const;
    std::unique_ptr<testsupport::VirtualDisplay> m_screen;
    QProcess m_windowManager;
    QString m_display;
    QString m_why;
    bool m_ok = false;
};

// Polls condition until it holds or the time runs out; true when it held.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000);

} // namespace e2e
