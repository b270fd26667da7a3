/*
 * Wraps a private X display for end-to-end tests: every query or input runs a helper (xdotool,
 * xprop or xwininfo) as a child process with the display's environment and parses its trimmed
 * output. The display and the window manager process live as long as the object, and the
 * destructor stops the window manager before the display. waitFor polls a condition, and
 * startWindowManager uses it to wait for openbox.
 */
#include "XSession.h"

#include "support/VirtualDisplay.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

namespace e2e {

// xdotool is checked before the display is made: when it is missing, m_screen stays null, ok()
// stays false and addTo adds nothing.
XSession::XSession(const QString& screen) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        m_why = QStringLiteral("xdotool is needed (Debian package xdotool)");
        return;
    }
    m_screen = std::make_unique<testsupport::VirtualDisplay>(screen);
    m_display = m_screen->name();
    m_why = m_screen->why();
    m_ok = m_screen->ok();
}

// Each wait is capped at 5 s, and kill follows only a terminate that did not end openbox. The
// explicit reset then ends the display after the window manager has gone.
XSession::~XSession() {
    if (m_windowManager.state() != QProcess::NotRunning) {
        m_windowManager.terminate();
        if (!m_windowManager.waitForFinished(5000)) {
            m_windowManager.kill();
            m_windowManager.waitForFinished(5000);
        }
    }
    m_screen.reset();
}

void XSession::addTo(QProcessEnvironment& environment) const {
    if (m_screen)
        m_screen->addTo(environment);
}

// Openbox's output is discarded. Readiness is judged by repeated xprop queries on the root window,
// each allowed 10 s, within waitFor's default 20 s.
bool XSession::startWindowManager(QString* why) {
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
    if (openbox.isEmpty() || xprop.isEmpty()) {
        *why = QStringLiteral("openbox and xprop are needed (Debian packages openbox, x11-utils)");
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    addTo(environment);
    m_windowManager.setProcessEnvironment(environment);
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    m_windowManager.setStandardErrorFile(QProcess::nullDevice());
    m_windowManager.start(openbox, {});
    // Up once it names itself on the root window, as window managers do for the desktop.
    const auto managing = [&] {
        QProcess query;
        query.setProcessEnvironment(environment);
        query.start(xprop, {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        // True only once xprop finished and printed a window id; before openbox sets the property,
        // the output lacks that text and the poll goes on.
        return query.waitForFinished(10000) && query.readAllStandardOutput().contains("window id");
    };
    if (!m_windowManager.waitForStarted(10000) || !waitFor(managing)) {
        *why = QStringLiteral("openbox did not come up");
        return false;
    }
    return true;
}

QString XSession::xdotool(const QStringList& arguments, bool* succeeded) const {
    return run(QStringLiteral("xdotool"), arguments, succeeded);
}

// Waits up to 20 s. succeeded is true only for a normal exit with code 0, yet whatever was printed
// is returned either way, so a failed run can still yield partial text.
QString XSession::run(const QString& program, const QStringList& arguments, bool* succeeded) const {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    addTo(environment);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(20000);
    if (succeeded)
        *succeeded = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// One window id per output line; no match gives an empty list.
QStringList XSession::visibleWindows(const QString& namePattern) const {
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), namePattern})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString XSession::focusedWindow() const {
    return xdotool({QStringLiteral("getwindowfocus")});
}

QString XSession::windowName(const QString& window) const {
    return xdotool({QStringLiteral("getwindowname"), window});
}

// Both steps run in one xdotool call, so the location read is the one just moved to; mid(7) skips
// the seven characters of "WINDOW=". An empty string means no such line.
QString XSession::windowAt(const QString& window, int x, int y) const {
    // "WINDOW=<id>" among the lines.
    const QString text = xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x),
                                  QString::number(y), QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("WINDOW=")))
            return line.mid(7);
    }
    return {};
}

namespace {

// Two numbers from xdotool's getwindowgeometry lines, such as "Geometry: 867x769" or
// "Position: 30,60 (screen: 0)": what follows the label up to the end character, split in two.
QList<int> geometryPair(const QString& text, const QString& label, QChar end, QChar between) {
    // Example: "Geometry: 867x769\n…" gives "867x769" up to the newline, split at 'x' into {867,
    // 769}. Parts are not checked as numbers, so text there gives 0.
    const qsizetype at = text.indexOf(label);
    if (at < 0)
        return {};
    const QStringList parts = text.mid(at + label.size()).section(end, 0, 0).split(between);
    if (parts.size() != 2)
        return {};
    return {parts[0].toInt(), parts[1].toInt()};
}

} // namespace

QList<int> XSession::windowSize(const QString& window) const {
    return geometryPair(xdotool({QStringLiteral("getwindowgeometry"), window}), QStringLiteral("Geometry: "),
                        QLatin1Char('\n'), QLatin1Char('x'));
}

QList<int> XSession::windowPosition(const QString& window) const {
    // xwininfo's "Absolute upper-left X:  71" lines: xdotool's position counts the offset of a
    // framed window in its frame twice.
    const QString text = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    QList<int> position;
    // Both labels must be found and parse: "Absolute upper-left X:  71" gives 71, while a missing
    // label leaves number false and returns an empty list.
    for (const QString& label : {QStringLiteral("Absolute upper-left X:"), QStringLiteral("Absolute upper-left Y:")}) {
        const qsizetype at = text.indexOf(label);
        bool number = false;
        const int value =
            at < 0 ? 0 : text.mid(at + label.size()).section(QLatin1Char('\n'), 0, 0).trimmed().toInt(&number);
        if (!number)
            return {};
        position << value;
    }
    return position;
}

bool XSession::framed(const QString& window) const {
    return !frameExtents(window).isEmpty();
}

QList<int> XSession::frameExtents(const QString& window) const {
    // "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 24, 1"
    const QString text =
        run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")});
    // Without "CARDINAL" the property is not set yet, so the result is empty.
    if (!text.contains(QStringLiteral("CARDINAL")))
        return {};
    QList<int> extents;
    // Example: " 1, 1, 24, 1" after '=' gives [1, 1, 24, 1]. Any part that is not a number, or a
    // count other than four, gives an empty list.
    for (const QString& part : text.section(QLatin1Char('='), 1).split(QLatin1Char(','))) {
        bool number = false;
        extents << part.trimmed().toInt(&number);
        if (!number)
            return {};
    }
    return extents.size() == 4 ? extents : QList<int>{};
}

void XSession::moveWindow(const QString& window, int x, int y) const {
    xdotool({QStringLiteral("windowmove"), window, QString::number(x), QString::number(y)});
}

void XSession::click(const QString& window, int x, int y) const {
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x), QString::number(y),
             QStringLiteral("click"), QStringLiteral("1")});
}

void XSession::type(const QString& text) const {
    // Sends the keys with a 5 ms delay between them.
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), text});
}

void XSession::key(const QString& keys) const {
    // Each blank-separated name becomes its own argument: "ctrl+a Return" sends two key presses in
    // order.
    xdotool(QStringList{QStringLiteral("key")} + keys.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

// The condition is tried before the clock, so it runs at least once even with a zero timeout. A
// slow condition can carry the wait past timeoutMs by its own run time.
bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (condition())
            return true;
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
}

} // namespace e2e
