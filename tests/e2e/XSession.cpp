#include "XSession.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

namespace e2e {

XSession::XSession() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        m_why = QStringLiteral("Xvfb and xdotool are needed (Debian packages xvfb and xdotool)");
        return;
    }
    // -displayfd: the server picks a free display itself and writes its number once it is
    // ready to take clients, so parallel runs never race for a number.
    m_server.setProgram(xvfb);
    m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                           QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                           QStringLiteral("tcp")});
    // Its warnings go straight to the test's own output, so no pipe fills up during a long run.
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start();
    if (!m_server.waitForStarted(10000)) {
        m_why = QStringLiteral("Xvfb did not start: ") + m_server.errorString();
        return;
    }
    QByteArray announced;
    QElapsedTimer clock;
    clock.start();
    while (!announced.contains('\n') && m_server.state() == QProcess::Running && clock.elapsed() < 20000) {
        m_server.waitForReadyRead(200);
        announced += m_server.readAllStandardOutput();
    }
    bool number = false;
    const int display = announced.trimmed().toInt(&number);
    if (!number) {
        m_why =
            QStringLiteral("Xvfb gave no display number: ") + QString::fromLocal8Bit(m_server.readAllStandardError());
        return;
    }
    m_display = QStringLiteral(":%1").arg(display);
    m_ok = true;
}

XSession::~XSession() {
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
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
