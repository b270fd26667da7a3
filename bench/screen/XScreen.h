#pragma once

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <chrono>
#include <memory>

namespace testsupport {
class VirtualDisplay;
}

// Xlib's own names stay out of the callers: they see windows as numbers.
using XWindowId = unsigned long;

// A virtual X display of its own (Xvfb), watched as a person watches a screen: every top-level
// window that appears gets an XDamage object, so each repaint of any window is seen as it
// reaches the screen, and each map of a window is noted. Input goes in as real device events
// through XTest, the same path a keyboard and a mouse take through the server.
class XScreen {
public:
    using Clock = std::chrono::steady_clock;

    XScreen();
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    // ":N"; empty with why() when Xvfb or an extension is missing.
    QString display() const { return m_display; }
    QString why() const { return m_why; }
    // Makes a program started with the environment a client of this display (DISPLAY and the
    // display's cookie).
    void addTo(QProcessEnvironment& environment) const;

    // Handles the events that came in until the given time (at least those already there).
    void pump(Clock::time_point until);

    // Waits until the screen has stayed quiet for quietMs after since, and returns the time of
    // the last repaint at or after since; since itself when there was none. Small repaints
    // (both sides at most MinorSide pixels: a text caret's blink every half second, the 160 ms
    // fade of a line edit's clear button) count for neither. With mustPaintMs > 0 the screen must show a
    // repaint that counts within that time after since, or it throws: a program busy for
    // longer than the quiet period before its first repaint is not taken as finished. Throws
    // after timeoutMs without quiet.
    Clock::time_point settle(Clock::time_point since, int quietMs, int mustPaintMs = 0, int timeoutMs = 120000);
    static constexpr int MinorSide = 24;

    // Waits for a top-level window whose name matches to be mapped at or after since; its
    // id, and the time the map reached the harness in mappedAt. Throws after timeoutMs.
    XWindowId waitForMap(const QRegularExpression& name, Clock::time_point since, Clock::time_point* mappedAt,
                         int timeoutMs = 60000);
    // Waits until the window is no longer mapped.
    void waitForUnmap(XWindowId window, int timeoutMs = 20000);
    // The mapped top-level windows whose name matches.
    QList<XWindowId> mappedWindows(const QRegularExpression& name);
    QString windowName(XWindowId window);
    void windowGeometry(XWindowId window, int* x, int* y, int* width, int* height);
    XWindowId focus();
    // Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
    void requestClose(XWindowId window);
    void raise(XWindowId window);

    // Input. Each returns the time its events were flushed to the server.
    Clock::time_point moveTo(XWindowId window, int x, int y);
    Clock::time_point click();
    // A key by its keysym name ("2", "Return", "BackSpace"), with Control or Shift held when
    // asked.
    Clock::time_point key(const char* keysymName, bool control = false, bool shift = false);
    // Typed text of letters, digits and . / - characters.
    void type(const QString& text);

private:
    void track(XWindowId window);
    void handlePending();
    unsigned keycodeOf(const char* keysymName);

    std::unique_ptr<testsupport::VirtualDisplay> m_server;
    QString m_display;
    QString m_why;
    void* m_x = nullptr; // Display*
    XWindowId m_root = 0;
    int m_damageEvent = 0;
    struct Mapped {
        XWindowId window;
        Clock::time_point at;
    };
    QList<Mapped> m_maps;
    QList<XWindowId> m_tracked;
    Clock::time_point m_lastDamage{};
    Clock::time_point m_lastMajorDamage{};
};
