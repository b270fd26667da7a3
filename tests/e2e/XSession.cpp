#include "XSession.h"

#include "support/VirtualDisplay.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

namespace e2e {

XSession::XSession() {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        m_why = QStringLiteral("xdotool is needed (Debian package xdotool)");
        return;
    }
    m_display = testsupport::startVirtualDisplay(m_server, &m_why);
    m_ok = !m_display.isEmpty();
}

XSession::~XSession() {
    testsupport::stopVirtualDisplay(m_server);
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

QList<int> XSession::windowSize(const QString& window) const {
    // "Geometry: 867x769" among the lines.
    const QString text = xdotool({QStringLiteral("getwindowgeometry"), window});
    const qsizetype at = text.indexOf(QStringLiteral("Geometry: "));
    if (at < 0)
        return {};
    const QStringList parts = text.mid(at + 10).section(QLatin1Char('\n'), 0, 0).split(QLatin1Char('x'));
    if (parts.size() != 2)
        return {};
    return {parts[0].toInt(), parts[1].toInt()};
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
