/*
 * Starts a private Xvfb display through VirtualDisplay, connects to it with the display's cookie,
 * and watches it. The root window reports its children's creation, maps, unmaps and destruction,
 * and each top-level window gets a DAMAGE object whose raw rectangles stamp m_lastDamage and, when
 * larger than MinorSide on a side, m_lastMajorDamage. handlePending drains queued events into
 * these stamps and into m_maps. pump alternates draining with polling the connection until a given
 * time, and settle, waitForMap and waitForUnmap loop on pump until their condition or deadline.
 * Input leaves as XTest motion, button and key events, each flushed and time-stamped.
 */
#include "XScreen.h"

#include "support/VirtualDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <cstdio>
#include <poll.h>
#include <stdexcept>

namespace {

// The header keeps m_x as void* so Xlib types stay out of it; this casts it back.
Display* dpyOf(void* x) {
    return static_cast<Display*>(x);
}

// Windows go away while the harness still holds their damage objects or asks for their names;
// those errors are expected and carry no news.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// Read once, on the first call; the value 1 in TIDEMARK_SCREEN_DEBUG turns on the stderr trace of
// damage, maps, clicks and keys.
bool debugging() {
    static const bool on = qEnvironmentVariableIntValue("TIDEMARK_SCREEN_DEBUG") == 1;
    return on;
}

// Milliseconds since the first traced event, so all trace lines share one origin and the first one
// prints near 0.
double debugMs(XScreen::Clock::time_point at) {
    static const XScreen::Clock::time_point start = XScreen::Clock::now();
    return std::chrono::duration<double, std::milli>(at - start).count();
}

} // namespace

// On any failure m_why gets the reason and m_display stays empty, so an empty display() is the
// failure signal; a connection already opened stays in m_x and the destructor closes it.
XScreen::XScreen() : m_server(std::make_unique<testsupport::VirtualDisplay>()) {
    const QString name = m_server->name();
    if (name.isEmpty()) {
        m_why = m_server->why();
        return;
    }
    // The display lets in only clients with its cookie.
    const QByteArray cookie = m_server->cookie();
    // 18 is the length of "MIT-MAGIC-COOKIE-1"; the authorization has to be set before
    // XOpenDisplay, which uses it while connecting.
    XSetAuthorization(const_cast<char*>("MIT-MAGIC-COOKIE-1"), 18, const_cast<char*>(cookie.constData()),
                      int(cookie.size()));
    Display* dpy = XOpenDisplay(name.toLocal8Bit().constData());
    if (!dpy) {
        m_why = QStringLiteral("cannot connect to Xvfb on ") + name;
        return;
    }
    m_x = dpy;
    // Process-wide: from here every X protocol error is swallowed, so requests on vanished windows
    // fail quietly instead of ending the program.
    XSetErrorHandler(ignoreErrors);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // m_damageEvent receives the extension's event base; damage events then arrive with type
    // m_damageEvent + XDamageNotify.
    if (!XDamageQueryExtension(dpy, &m_damageEvent, &errorBase)) {
        m_why = QStringLiteral("the X server has no DAMAGE extension");
        return;
    }
    if (!XTestQueryExtension(dpy, &eventBase, &errorBase, &major, &minor)) {
        m_why = QStringLiteral("the X server has no XTEST extension");
        return;
    }
    m_root = DefaultRootWindow(dpy);
    // Top-level windows are the root's children: their creation, maps and unmaps.
    XSelectInput(dpy, m_root, SubstructureNotifyMask);
    // The round trip makes the server apply the selection before the constructor reports success,
    // so windows created afterwards are not missed.
    XSync(dpy, False);
    m_display = name;
}

XScreen::~XScreen() {
    if (m_x)
        XCloseDisplay(dpyOf(m_x));
    m_server.reset();
}

void XScreen::addTo(QProcessEnvironment& environment) const {
    m_server->addTo(environment);
}

// m_tracked keeps each window to one damage object, although a window is usually seen both at
// CreateNotify and at MapNotify.
void XScreen::track(XWindowId window) {
    if (m_tracked.contains(window))
        return;
    m_tracked.append(window);
    // Raw rectangles: one event for every drawing that reaches the window or its children,
    // nothing to acknowledge.
    XDamageCreate(dpyOf(m_x), window, XDamageReportRawRectangles);
}

// XPending reads only what is already queued or readable, so this never blocks; each event is
// stamped with the time it is read here, which lags the server by however long the caller waited.
void XScreen::handlePending() {
    Display* dpy = dpyOf(m_x);
    while (XPending(dpy) > 0) {
        XEvent event;
        XNextEvent(dpy, &event);
        const Clock::time_point now = Clock::now();
        if (event.type == m_damageEvent + XDamageNotify) {
            const auto* damage = reinterpret_cast<const XDamageNotifyEvent*>(&event);
            m_lastDamage = now;
            // Major when either side exceeds MinorSide: a 24x24 area is minor, a 25x3 strip is
            // major.
            if (damage->area.width > MinorSide || damage->area.height > MinorSide)
                m_lastMajorDamage = now;
            if (debugging())
                std::fprintf(stderr, "%.1f damage %lx %dx%d+%d+%d\n", debugMs(now), damage->drawable,
                             damage->area.width, damage->area.height, damage->area.x, damage->area.y);
        } else if (event.type == CreateNotify) {
            if (event.xcreatewindow.parent == m_root)
                track(event.xcreatewindow.window);
        } else if (event.type == MapNotify) {
            // Each map appends an entry with its time; waitForMap relies on these times to ignore
            // maps before its since.
            if (event.xmap.event == m_root) {
                track(event.xmap.window);
                m_maps.append({event.xmap.window, now});
                if (debugging())
                    std::fprintf(stderr, "%.1f map %lx\n", debugMs(now), event.xmap.window);
            }
        } else if (event.type == UnmapNotify || event.type == DestroyNotify) {
            // Unmap and destruction both drop every entry of the window, walking backwards so
            // removeAt does not skip the next entry; only destruction forgets the tracking, so a
            // remapped window gets no second damage object.
            const XWindowId window = event.type == UnmapNotify ? event.xunmap.window : event.xdestroywindow.window;
            for (qsizetype i = m_maps.size() - 1; i >= 0; --i)
                if (m_maps[i].window == window)
                    m_maps.removeAt(i);
            if (event.type == DestroyNotify)
                m_tracked.removeAll(window);
        }
    }
}

// Flushes first so requests sent since the last call reach the server, then drains events at least
// once, even when until has already passed, and sleeps in poll for at most 50 ms at a time.
void XScreen::pump(Clock::time_point until) {
    Display* dpy = dpyOf(m_x);
    XFlush(dpy);
    for (;;) {
        handlePending();
        // Truncated to whole milliseconds: with 0.7 ms left it returns rather than polling with a
        // zero timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0)
            return;
        pollfd descriptor{ConnectionNumber(dpy), POLLIN, 0};
        poll(&descriptor, 1, int(std::min<long long>(left, 50)));
    }
}

// First, while mustPaintMs is set and no major damage has come since since, it pumps in 20 ms
// steps. Then it waits until quietMs pass after the later of the last major damage and since.
// Example: since 0, quiet 300, major damage at 100 and 250: it pumps to 300, sees last 250, pumps
// to 550, returns 250.
XScreen::Clock::time_point XScreen::settle(Clock::time_point since, int quietMs, int mustPaintMs, int timeoutMs) {
    const auto quiet = std::chrono::milliseconds(quietMs);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (mustPaintMs > 0 && m_lastMajorDamage < since) {
            if (now > since + std::chrono::milliseconds(mustPaintMs))
                throw std::runtime_error("the screen showed no change");
            pump(now + std::chrono::milliseconds(20));
            continue;
        }
        const Clock::time_point last = std::max(m_lastMajorDamage, since);
        if (now >= last + quiet)
            return m_lastMajorDamage >= since ? m_lastMajorDamage : since;
        // The deadline counts from the call, not from since.
        if (now > deadline)
            throw std::runtime_error("the screen did not settle");
        // Pumps just to the moment quiet would be reached; a major damage meanwhile moves last and
        // the loop waits again.
        pump(std::min(last + quiet, deadline));
    }
}

// Entries are searched in map order, so the earliest still-mapped match wins; names are read from
// the server on each pass, so a title set after the map still matches later.
XWindowId XScreen::waitForMap(const QRegularExpression& name, Clock::time_point since, Clock::time_point* mappedAt,
                              int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        handlePending();
        for (const Mapped& map : m_maps) {
            if (map.at >= since && name.match(windowName(map.window)).hasMatch()) {
                if (mappedAt)
                    *mappedAt = map.at;
                return map.window;
            }
        }
        // Checked after a search, so a match present at expiry still wins.
        if (Clock::now() > deadline)
            throw std::runtime_error("no window named like " + name.pattern().toStdString() + " appeared");
        pump(Clock::now() + std::chrono::milliseconds(5));
    }
}

// Done when no entry holds the window, at once for a window never seen mapped.
void XScreen::waitForUnmap(XWindowId window, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        handlePending();
        bool mapped = false;
        for (const Mapped& map : m_maps)
            mapped = mapped || map.window == window;
        if (!mapped)
            return;
        if (Clock::now() > deadline)
            throw std::runtime_error("a window stayed open");
        pump(Clock::now() + std::chrono::milliseconds(5));
    }
}

// Each window once, in the order of its first entry.
QList<XWindowId> XScreen::mappedWindows(const QRegularExpression& name) {
    handlePending();
    QList<XWindowId> result;
    for (const Mapped& map : m_maps)
        if (!result.contains(map.window) && name.match(windowName(map.window)).hasMatch())
            result.append(map.window);
    return result;
}

// Reads _NET_WM_NAME as UTF8_STRING, up to 1024 32-bit units, and otherwise WM_NAME; empty when
// neither is set.
QString XScreen::windowName(XWindowId window) {
    Display* dpy = dpyOf(m_x);
    // Qt names its windows in UTF-8 (_NET_WM_NAME); WM_NAME as the fallback.
    const Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
        XFree(data);
        return text;
    }
    char* name = nullptr;
    QString text;
    if (XFetchName(dpy, window, &name) && name) {
        text = QString::fromLocal8Bit(name);
        XFree(name);
    }
    return text;
}

// The origin is translated into root coordinates, so the position is absolute even for a
// reparented window; for a vanished window width and height stay 0 from the zeroed attributes.
void XScreen::windowGeometry(XWindowId window, int* x, int* y, int* width, int* height) {
    Display* dpy = dpyOf(m_x);
    XWindowAttributes attributes{};
    XGetWindowAttributes(dpy, window, &attributes);
    Window child = 0;
    XTranslateCoordinates(dpy, window, m_root, 0, 0, x, y, &child);
    *width = attributes.width;
    *height = attributes.height;
}

// Returns whatever the server reports, which need not be a tracked top-level window.
XWindowId XScreen::focus() {
    Window window = 0;
    int revert = 0;
    XGetInputFocus(dpyOf(m_x), &window, &revert);
    return window;
}

// Sent straight to the window with no event mask, which delivers it to the client that created the
// window; that program decides whether to close.
void XScreen::requestClose(XWindowId window) {
    Display* dpy = dpyOf(m_x);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, window, False, NoEventMask, &event);
    XFlush(dpy);
}

void XScreen::raise(XWindowId window) {
    XRaiseWindow(dpyOf(m_x), window);
    XFlush(dpyOf(m_x));
}

// x and y are relative to the window's top-left: a window at 100,50 with 10,20 puts the pointer at
// 110,70.
XScreen::Clock::time_point XScreen::moveTo(XWindowId window, int x, int y) {
    int left = 0, top = 0, width = 0, height = 0;
    windowGeometry(window, &left, &top, &width, &height);
    Display* dpy = dpyOf(m_x);
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), left + x, top + y, CurrentTime);
    XFlush(dpy);
    return Clock::now();
}

// Button 1 is pressed and released wherever the pointer is, so moveTo normally comes first.
XScreen::Clock::time_point XScreen::click() {
    Display* dpy = dpyOf(m_x);
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XFlush(dpy);
    const Clock::time_point sent = Clock::now();
    if (debugging())
        std::fprintf(stderr, "%.1f click\n", debugMs(sent));
    return sent;
}

// Throws both for a name with no keysym and for a keysym with no key in the server's keymap.
unsigned XScreen::keycodeOf(const char* keysymName) {
    const KeySym symbol = XStringToKeysym(keysymName);
    const unsigned code = symbol == NoSymbol ? 0 : XKeysymToKeycode(dpyOf(m_x), symbol);
    if (code == 0)
        throw std::runtime_error(std::string("no key for ") + keysymName);
    return code;
}

// All keycodes are looked up before any key goes down, so an unknown name throws without leaving a
// modifier held; modifiers are released in reverse order.
XScreen::Clock::time_point XScreen::key(const char* keysymName, bool control, bool shift) {
    Display* dpy = dpyOf(m_x);
    const unsigned code = keycodeOf(keysymName);
    const unsigned controlCode = control ? keycodeOf("Control_L") : 0;
    const unsigned shiftCode = shift ? keycodeOf("Shift_L") : 0;
    if (control)
        XTestFakeKeyEvent(dpy, controlCode, True, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(dpy, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(dpy, shiftCode, False, CurrentTime);
    if (control)
        XTestFakeKeyEvent(dpy, controlCode, False, CurrentTime);
    XFlush(dpy);
    const Clock::time_point sent = Clock::now();
    if (debugging())
        std::fprintf(stderr, "%.1f key %s\n", debugMs(sent), keysymName);
    return sent;
}

// Each character becomes one key call; uppercase letters are typed as the lowercase keysym with
// Shift, and any other unsupported character throws after the ones before it are typed.
void XScreen::type(const QString& text) {
    for (const QChar c : text) {
        const char* name = nullptr;
        // A one-character string that serves as the keysym name for digits and lowercase letters.
        char plain[2] = {char(c.toLatin1()), 0};
        switch (c.unicode()) {
        case '.':
            name = "period";
            break;
        case '/':
            name = "slash";
            break;
        case '-':
            name = "minus";
            break;
        default:
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
                // The keysym of the lowercase letter, shifted.
                plain[0] = char(c.toLower().toLatin1());
                key(plain, false, true);
                continue;
            }
            if (!(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))))
                throw std::runtime_error("cannot type " + text.toStdString());
            name = plain;
        }
        key(name);
    }
}
