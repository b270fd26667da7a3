#include "support/VirtualDisplay.h"

#include <QElapsedTimer>
#include <QStandardPaths>

namespace testsupport {

QString startVirtualDisplay(QProcess& server, QString* why, const QString& screen) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        *why = QStringLiteral("Xvfb is needed (Debian package xvfb)");
        return {};
    }
    // -displayfd: the server picks a free display itself and writes its number once it is
    // ready to take clients, so parallel runs never race for a number. -noreset: by default the
    // server resets when its last client leaves and refuses connections meanwhile, so a program
    // started again right after the last one ended could not connect.
    server.setProgram(xvfb);
    server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), screen, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                         QStringLiteral("-noreset")});
    // Its warnings go straight to the caller's own output, so no pipe fills up during a long run.
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start();
    if (!server.waitForStarted(10000)) {
        *why = QStringLiteral("Xvfb did not start: ") + server.errorString();
        return {};
    }
    QByteArray announced;
    QElapsedTimer clock;
    clock.start();
    while (!announced.contains('\n') && server.state() == QProcess::Running && clock.elapsed() < 20000) {
        server.waitForReadyRead(200);
        announced += server.readAllStandardOutput();
    }
    bool number = false;
    const int display = announced.trimmed().toInt(&number);
    if (!number) {
        *why = QStringLiteral("Xvfb gave no display number");
        return {};
    }
    return QStringLiteral(":%1").arg(display);
}

void stopVirtualDisplay(QProcess& server) {
    if (server.state() == QProcess::NotRunning)
        return;
    server.terminate();
    if (!server.waitForFinished(5000)) {
        server.kill();
        server.waitForFinished(5000);
    }
}

} // namespace testsupport
