#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// An X server of the caller's own (Xvfb) on a display it picks itself, with a screen of the size
// given (width x height x depth), with no TCP listener, that lets in only clients presenting a
// cookie made for it: the account running the tests, through the authority file in a private
// folder of the display's own. Other accounts on the machine can reach its sockets but not its
// windows or input. Started by the constructor, which waits until the server takes clients, and
// stopped when the object goes. Shared by the end-to-end run and the on-screen benchmark.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const QString& screen = QStringLiteral("1280x1024x24"));
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // False, with the reason (one short line; the server's own messages are not shown), when
    // the server did not start.
    bool ok() const { return !m_name.isEmpty(); }
    QString why() const { return m_why; }
    // ":N"
    QString name() const { return m_name; }
    // The X authority file holding the display's cookie (MIT-MAGIC-COOKIE-1), and the cookie.
    QString authority() const { return m_authority; }
    QByteArray cookie() const { return m_cookie; }

    // Makes a program started with the environment a client of this display: DISPLAY and
    // XAUTHORITY.
    void addTo(QProcessEnvironment& environment) const;

private:
    bool writeAuthority();
    void start(const QString& screen);
    void stop();

    QTemporaryDir m_folder;
    QProcess m_server;
    QString m_name;
    QString m_why;
    QString m_authority;
    QByteArray m_cookie;
};

} // namespace testsupport
