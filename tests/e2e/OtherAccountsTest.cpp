// What another account on the machine gets from a test run's display and session manager:
// nothing. Both are reachable by any account (the display's sockets in /tmp/.X11-unix and the
// abstract namespace, the session's in /tmp/.ICE-unix); only a client with the run's cookie gets
// in. Tried as nobody, through runuser as root, or else through sudo -n.
#include "SessionManager.h"
#include "XSession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <iostream>
#include <unistd.h>

namespace {

// An X client's first words on a socket of the display, in its own bytes so that each socket is
// tried alone (the X libraries pick one themselves): the connection set-up, with the cookie read
// from the standard input when there is one. Prints "accepted" or "refused: <the server's
// reason>".
const char* const kXClient = R"(
import socket, struct, sys
number, where = sys.argv[1], sys.argv[2]
cookie = sys.stdin.buffer.read()
path = "/tmp/.X11-unix/X" + number
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.settimeout(20)
s.connect("\0" + path if where == "abstract" else path)
name = b"MIT-MAGIC-COOKIE-1" if cookie else b""
pad = lambda b: b + b"\0" * (-len(b) % 4)
s.sendall(struct.pack("<cxHHHHxx", b"l", 11, 0, len(name), len(cookie)) + pad(name) + pad(cookie))
head = s.recv(8)
if head[0] == 1:
    print("accepted")
else:
    print("refused: " + s.recv(head[1]).decode(errors="replace").strip())
)";

// A session client (libSM) joining the session SESSION_MANAGER names, with the cookie
// ICEAUTHORITY holds if any, and leaving again. Prints "joined" or "refused: <libSM's reason>".
const char* const kSessionClient = R"(
import ctypes, sys
sm = ctypes.CDLL("libSM.so.6")
sm.SmcOpenConnection.restype = ctypes.c_void_p
sm.SmcOpenConnection.argtypes = [ctypes.c_char_p, ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_ulong,
                                 ctypes.c_void_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_char_p), ctypes.c_int,
                                 ctypes.c_char_p]
sm.SmcCloseConnection.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p]
callbacks = ctypes.create_string_buffer(256)  # none asked for
client = ctypes.c_char_p()
error = ctypes.create_string_buffer(256)
connection = sm.SmcOpenConnection(None, None, 1, 0, 0, callbacks, None, ctypes.byref(client), 256, error)
if connection:
    sm.SmcCloseConnection(connection, 0, None)
    print("joined")
else:
    print("refused: " + error.value.decode(errors="replace"))
)";

// A client that connects to the session's socket and says nothing: it reads what the manager
// sends until the manager closes the connection ("closed"), or gives up after a minute and
// closes it itself ("still open").
const char* const kSilentClient = R"(
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.connect(sys.argv[1])
print("connected", flush=True)
s.settimeout(60)
try:
    while s.recv(4096):
        pass
    print("closed", flush=True)
except socket.timeout:
    print("still open", flush=True)
s.close()
)";

bool mustRun() {
    return qEnvironmentVariable("CI") == QStringLiteral("true");
}

// How to run a command as another account, or an empty list with the reason.
QStringList otherAccount(QString* why) {
    const QStringList system{QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")};
    if (::geteuid() == 0) {
        const QString runuser = QStandardPaths::findExecutable(QStringLiteral("runuser"), system);
        if (!runuser.isEmpty())
            return {runuser, QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--")};
    }
    const QString sudo = QStandardPaths::findExecutable(QStringLiteral("sudo"));
    if (!sudo.isEmpty() && QProcess::execute(sudo, {QStringLiteral("-n"), QStringLiteral("-u"),
                                                    QStringLiteral("nobody"), QStringLiteral("true")}) == 0)
        return {sudo, QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--")};
    *why = QStringLiteral("no other account to try from: not root, and sudo -n -u nobody is not allowed");
    return {};
}

// The other account with nothing of this one's: only the address asked for, no home.
QProcessEnvironment bareEnvironment() {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/nonexistent"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    return environment;
}

// Starts python3 with a script, as the account `as` names (this one when empty).
void startPython(QProcess& process, const QStringList& as, const QProcessEnvironment& environment, const char* script,
                 const QStringList& arguments, const QByteArray& input = {}) {
    const QStringList command = as +
                                QStringList{QStringLiteral("/usr/bin/env"), QStringLiteral("python3"),
                                            QStringLiteral("-c"), QString::fromUtf8(script)} +
                                arguments;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command.first(), command.mid(1));
    process.write(input);
    process.closeWriteChannel();
}

std::string answer(QProcess& process) {
    return QString::fromUtf8(process.readAll()).trimmed().toStdString();
}

} // namespace

TEST(TheTestsDisplayAndSession, LetInOnlyTheAccountRunningTheTests) {
    QString why;
    const QStringList nobody = otherAccount(&why);
    e2e::XSession x;
    if (!x.ok())
        why = QStringLiteral("no X display to try: ") + x.why();
    e2e::SessionManager manager;
    if (why.isEmpty() && !manager.ok())
        why = QStringLiteral("no session manager to try: ") + manager.why();
    if (!why.isEmpty()) {
        if (mustRun())
            FAIL() << why.toStdString() << " (CI=true: the check must run)";
        GTEST_SKIP() << why.toStdString();
    }
    QProcessEnvironment mine = QProcessEnvironment::systemEnvironment();
    x.addTo(mine);
    QFile authority(mine.value(QStringLiteral("XAUTHORITY")));
    ASSERT_TRUE(authority.open(QIODevice::ReadOnly));
    const QByteArray cookie = authority.readAll().right(16); // the one entry's data comes last

    const QString number = x.display().mid(1);
    for (const QString& socket : {QStringLiteral("path"), QStringLiteral("abstract")}) {
        SCOPED_TRACE("the display's " + socket.toStdString() + " socket");
        QProcess other;
        startPython(other, nobody, bareEnvironment(), kXClient, {number, socket});
        ASSERT_TRUE(other.waitForFinished(30000));
        const std::string refused = answer(other);
        std::cout << "another account, the display's " << socket.toStdString() << " socket: " << refused << "\n";
        EXPECT_EQ(refused.substr(0, 8), "refused:") << refused;
        QProcess own;
        startPython(own, {}, mine, kXClient, {number, socket}, cookie);
        ASSERT_TRUE(own.waitForFinished(30000));
        EXPECT_EQ(answer(own), "accepted");
    }
    // An X program as another account, as someone on the machine would try it.
    QProcess listing;
    listing.setProcessEnvironment(bareEnvironment());
    listing.setProcessChannelMode(QProcess::MergedChannels);
    listing.start(nobody.first(),
                  nobody.mid(1) + QStringList{QStringLiteral("xwininfo"), QStringLiteral("-display"), x.display(),
                                              QStringLiteral("-root"), QStringLiteral("-tree")});
    ASSERT_TRUE(listing.waitForFinished(30000));
    EXPECT_NE(listing.exitCode(), 0) << answer(listing);

    // The session: libSM's client, as the program under test joins it, at the address the
    // program is given (the abstract socket) and at the socket's file.
    QString file = manager.address();
    file.replace(QStringLiteral("local/"), QStringLiteral("unix/"))
        .replace(QStringLiteral(":@/"), QStringLiteral(":/"));
    QProcessEnvironment withCookie = mine;
    withCookie.insert(QStringLiteral("ICEAUTHORITY"), manager.authority());
    struct Case {
        const char* who;
        QStringList as;
        QProcessEnvironment environment;
        QString address;
        std::string expected;
    };
    for (const Case& c : {Case{"another account", nobody, bareEnvironment(), manager.address(), "refused:"},
                          Case{"another account", nobody, bareEnvironment(), file, "refused:"},
                          Case{"this account", {}, withCookie, manager.address(), "joined"}}) {
        SCOPED_TRACE(std::string(c.who) + " at " + c.address.toStdString());
        QProcessEnvironment environment = c.environment;
        environment.insert(QStringLiteral("SESSION_MANAGER"), c.address);
        QProcess client;
        startPython(client, c.as, environment, kSessionClient, {});
        ASSERT_TRUE(e2e::waitFor([&] {
            manager.process(20);
            return client.waitForFinished(0) || client.state() == QProcess::NotRunning;
        }));
        const std::string said = answer(client);
        std::cout << c.who << ", the session at " << c.address.toStdString() << ": " << said << "\n";
        EXPECT_EQ(said.substr(0, c.expected.size()), c.expected) << said;
    }
}

// The session manager listens on no TCP port, where any host could reach it, and a client that
// connects to its socket and says nothing neither keeps the program out nor stays connected.
TEST(TheTestsDisplayAndSession, SessionListensOnItsSocketAloneAndASilentClientKeepsNoOneOut) {
    e2e::SessionManager manager;
    if (!manager.ok()) {
        if (mustRun())
            FAIL() << manager.why().toStdString() << " (CI=true: the check must run)";
        GTEST_SKIP() << manager.why().toStdString();
    }
    // The TCP sockets this process listens on: those in the kernel's tables (state 0A) whose
    // inode is one of its descriptors'.
    QStringList sockets;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : descriptors.entryList(QDir::Files | QDir::System))
        sockets << QFile::symLinkTarget(descriptors.filePath(fd)).section(QLatin1Char('/'), -1);
    QStringList listening;
    for (const QString& table : {QStringLiteral("/proc/net/tcp"), QStringLiteral("/proc/net/tcp6")}) {
        QFile file(table);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() > 9 && fields[3] == "0A" &&
                sockets.contains(QStringLiteral("socket:[%1]").arg(QString::fromLatin1(fields[9]))))
                listening << QString::fromLatin1(fields[1]);
        }
    }
    EXPECT_TRUE(listening.isEmpty()) << "listening on TCP at " << listening.join(QLatin1Char(' ')).toStdString();

    // The silent client at the socket's file, as another account where there is one.
    QString why;
    const QStringList other = otherAccount(&why);
    QString file = manager.address();
    file.replace(QStringLiteral("local/"), QStringLiteral("unix/"))
        .replace(QStringLiteral(":@/"), QStringLiteral(":/"));
    QProcess silent;
    startPython(silent, other, bareEnvironment(), kSilentClient, {file.section(QLatin1Char(':'), 1)}, {});
    QByteArray heard;
    const auto silentSaid = [&](const char* word) {
        silent.waitForReadyRead(0);
        heard += silent.readAll();
        return heard.contains(word);
    };
    ASSERT_TRUE(e2e::waitFor([&] { return silentSaid("connected") || silent.state() == QProcess::NotRunning; }));
    ASSERT_TRUE(silentSaid("connected")) << heard.toStdString();

    // The program's way in (libSM with the cookie) while the silent client holds its connection.
    QProcessEnvironment withCookie = QProcessEnvironment::systemEnvironment();
    withCookie.insert(QStringLiteral("SESSION_MANAGER"), manager.address());
    withCookie.insert(QStringLiteral("ICEAUTHORITY"), manager.authority());
    QProcess client;
    startPython(client, {}, withCookie, kSessionClient, {});
    ASSERT_TRUE(e2e::waitFor([&] {
        manager.process(20);
        return client.waitForFinished(0) || client.state() == QProcess::NotRunning;
    }));
    EXPECT_EQ(answer(client), "joined");
    ASSERT_TRUE(e2e::waitFor([&] {
        manager.process(20);
        return silentSaid("closed") || silentSaid("still open");
    }));
    std::cout << "a client saying nothing at " << file.toStdString() << ": " << heard.simplified().toStdString()
              << "\n";
    EXPECT_TRUE(silentSaid("closed")) << "the manager kept a connection that said nothing: " << heard.toStdString();
}
