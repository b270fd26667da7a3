#include "XSession.h"

#include "support/VirtualDisplay.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

namespace e2e {

XSession::XSession(const QString& screen) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        m_why = QStringLiteral("xdotool is needed (Debian package xdotool)");
        return;
    }
    m_display = testsupport::startVirtualDisplay(m_server, &m_why, screen);
    m_ok = !m_display.isEmpty();
}

XSession::~XSession() {
    if (m_windowManager.state() != QProcess::NotRunning) {
        m_windowManager.terminate();
        if (!m_windowManager.waitForFinished(5000)) {
            m_windowManager.kill();
            m_windowManager.waitForFinished(5000);
        }
    }
    testsupport::stopVirtualDisplay(m_server);
}

bool XSession::startWindowManager(QString* why) {
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
    if (openbox.isEmpty() || xprop.isEmpty()) {
        *why = QStringLiteral("openbox and xprop are needed (Debian packages openbox, x11-utils)");
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    m_windowManager.setProcessEnvironment(environment);
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    m_windowManager.setStandardErrorFile(QProcess::nullDevice());
    m_windowManager.start(openbox, {});
    // Up once it names itself on the root window, as window managers do for the desktop.
    const auto managing = [&] {
        QProcess query;
        query.setProcessEnvironment(environment);
        query.start(xprop, {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        return query.waitForFinished(10000) && query.readAllStandardOutput().contains("window id");
    };
    if (!m_windowManager.waitForStarted(10000) || !waitFor(managing)) {
        *why = QStringLiteral("openbox did not come up");
        return false;
    }
    return true;
}

QString XSession::xdotool(const QStringList& arguments, bool* succeeded) const {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("xdotool"), arguments);
    const bool finished = process.waitForFinished(20000);
    if (succeeded)
        *succeeded = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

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
    return geometryPair(xdotool({QStringLiteral("getwindowgeometry"), window}), QStringLiteral("Position: "),
                        QLatin1Char(' '), QLatin1Char(','));
}

bool XSession::framed(const QString& window) const {
    QProcess query;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    query.setProcessEnvironment(environment);
    query.start(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")});
    return query.waitForFinished(10000) && query.readAllStandardOutput().contains("CARDINAL");
}

void XSession::moveWindow(const QString& window, int x, int y) const {
    xdotool({QStringLiteral("windowmove"), window, QString::number(x), QString::number(y)});
}

void XSession::click(const QString& window, int x, int y) const {
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x), QString::number(y),
             QStringLiteral("click"), QStringLiteral("1")});
}

void XSession::type(const QString& text) const {
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), text});
}

void XSession::key(const QString& keys) const {
    xdotool(QStringList{QStringLiteral("key")} + keys.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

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
