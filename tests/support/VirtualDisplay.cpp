#include "support/VirtualDisplay.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <unistd.h>

namespace testsupport {

namespace {

// The reason Xvfb gave for ending, from the end of its messages: the line after "Fatal server
// error:", without the "(EE)" marks.
QString fatalError(QFile& messages) {
    messages.seek(qMax<qint64>(0, messages.size() - 4096));
    const QList<QByteArray> lines = messages.readAll().split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].contains("Fatal server error"))
            return QString::fromLocal8Bit(lines[i + 1]).remove(QStringLiteral("(EE)")).trimmed();
    }
    return {};
}

} // namespace

QString startVirtualDisplay(QProcess& server, QString* why, const QString& screen) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        *why = QStringLiteral("Xvfb is needed (Debian package xvfb)");
        return {};
    }
    // -displayfd: the server picks a free display itself and writes its number once it is
    // ready to take clients, so parallel runs never race for a number. -noreset: by default the
    // server resets when its last client leaves and refuses connections meanwhile, so a program
    // started again right after the last one ended could not connect. -r: no key repeats. A key
    // that a test sends is pressed and released at once, but on a busy machine the release can
    // come late, and the server would repeat the key meanwhile: a Return repeated after it had
    // closed a dialog answered the question that came next.
    server.setProgram(xvfb);
    server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), screen, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                         QStringLiteral("-noreset"), QStringLiteral("-r")});
    // Its messages go to a file whose name is removed at once: a server that can listen nowhere
    // writes hundreds of thousands of lines, one set for each display it tries, which would
    // bury the caller's output, and a pipe nobody reads during a long run would fill up and stop
    // the server. Only the reason it gives for ending is kept.
    QTemporaryFile file;
    if (!file.open()) {
        *why = QStringLiteral("no temporary file for Xvfb's messages: ") + file.errorString();
        return {};
    }
    QFile messages(file.fileName());
    if (!messages.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("cannot read Xvfb's messages: ") + messages.errorString();
        return {};
    }
    server.setStandardErrorFile(file.fileName());
    server.start();
    file.remove(); // both the server and `messages` keep it open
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
    if (number)
        return QStringLiteral(":%1").arg(display);
    if (server.state() == QProcess::Running) {
        *why = QStringLiteral("Xvfb gave no display number within 20 s");
        return {};
    }
    const QString error = fatalError(messages);
    *why =
        QStringLiteral("Xvfb could not start a display") + (error.isEmpty() ? QString() : QStringLiteral(": ") + error);
    // It makes its socket there: a folder it cannot write leaves it no display at all.
    if (::access("/tmp/.X11-unix", W_OK) != 0)
        *why += QStringLiteral(" (/tmp/.X11-unix is not writable)");
    return {};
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
