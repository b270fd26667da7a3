// What another account on the machine gets from a test run's display and session manager:
// nothing. Both are reachable by any account (the display's sockets in /tmp/.X11-unix and the
// abstract namespace, the session's in /tmp/.ICE-unix); only a client with the run's cookie gets
// in. Tried as nobody, through runuser as root, or else through sudo -n.
#include "SessionManager.h"
#include "XSession.h"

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
