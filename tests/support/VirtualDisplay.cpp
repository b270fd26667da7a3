#include "support/VirtualDisplay.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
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

// One field of an X authority entry: its length as two bytes, most significant first, then
// the bytes.
void appendField(QByteArray& entry, const QByteArray& field) {
    entry.append(char((field.size() >> 8) & 0xff));
    entry.append(char(field.size() & 0xff));
    entry.append(field);
}

} // namespace

VirtualDisplay::VirtualDisplay(const QString& screen) {
    start(screen);
}

VirtualDisplay::~VirtualDisplay() {
    stop();
}

void VirtualDisplay::addTo(QProcessEnvironment& environment) const {
    environment.insert(QStringLiteral("DISPLAY"), m_name);
    environment.insert(QStringLiteral("XAUTHORITY"), m_authority);
}

// The cookie, fresh from the system's random source, in an authority file of the display's own
// folder, which only this account can enter (made fresh, mode 0700). One entry for any
// address and any display number (family FamilyWild, both empty): the number is known only once
// the server has picked it, and the server itself reads the cookie alone.
bool VirtualDisplay::writeAuthority() {
    if (!m_folder.isValid()) {
        m_why = QStringLiteral("no private folder for the display's cookie: ") + m_folder.errorString();
        return false;
    }
    m_cookie.resize(16);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(m_cookie.data()),
                                         reinterpret_cast<quint32*>(m_cookie.data() + m_cookie.size()));
    QByteArray entry("\xff\xff", 2);
    appendField(entry, {});
    appendField(entry, {});
    appendField(entry, QByteArrayLiteral("MIT-MAGIC-COOKIE-1"));
    appendField(entry, m_cookie);
    m_authority = m_folder.filePath(QStringLiteral("Xauthority"));
    QFile file(m_authority);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner) ||
        file.write(entry) != entry.size() || !file.flush()) {
        m_why = QStringLiteral("cannot write the display's cookie: ") + file.errorString();
        return false;
    }
    return true;
}

void VirtualDisplay::start(const QString& screen) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        m_why = QStringLiteral("Xvfb is needed (Debian package xvfb)");
        return;
    }
    if (!writeAuthority())
        return;
    // -auth: only clients with the cookie get in, through every socket the server listens on.
    // -displayfd: the server picks a free display itself and writes its number once it is
    // ready to take clients, so parallel runs never race for a number. -noreset: by default the
    // server resets when its last client leaves and refuses connections meanwhile, so a program
    // started again right after the last one ended could not connect. -r: no key repeats. A key
    // that a test sends is pressed and released at once, but on a busy machine the release can
    // come late, and the server would repeat the key meanwhile: a Return repeated after it had
    // closed a dialog answered the question that came next.
    m_server.setProgram(xvfb);
    m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-auth"), m_authority,
                           QStringLiteral("-screen"), QStringLiteral("0"), screen, QStringLiteral("-nolisten"),
                           QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-r")});
    // Its messages go to a file whose name is removed at once: a server that can listen nowhere
    // writes hundreds of thousands of lines, one set for each display it tries, which would
    // bury the caller's output, and a pipe nobody reads during a long run would fill up and stop
    // the server. Only the reason it gives for ending is kept.
    QTemporaryFile file;
    if (!file.open()) {
        m_why = QStringLiteral("no temporary file for Xvfb's messages: ") + file.errorString();
        return;
    }
    QFile messages(file.fileName());
    if (!messages.open(QIODevice::ReadOnly)) {
        m_why = QStringLiteral("cannot read Xvfb's messages: ") + messages.errorString();
        return;
    }
    m_server.setStandardErrorFile(file.fileName());
    m_server.start();
    file.remove(); // both the server and `messages` keep it open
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
    if (number) {
        m_name = QStringLiteral(":%1").arg(display);
        return;
    }
    if (m_server.state() == QProcess::Running) {
        m_why = QStringLiteral("Xvfb gave no display number within 20 s");
        return;
    }
    const QString error = fatalError(messages);
    m_why =
        QStringLiteral("Xvfb could not start a display") + (error.isEmpty() ? QString() : QStringLiteral(": ") + error);
    // It makes its socket there: a folder it cannot write leaves it no display at all.
    if (::access("/tmp/.X11-unix", W_OK) != 0)
        m_why += QStringLiteral(" (/tmp/.X11-unix is not writable)");
}

// Ends the server, killing it when it does not go.
void VirtualDisplay::stop() {
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}

} // namespace testsupport
