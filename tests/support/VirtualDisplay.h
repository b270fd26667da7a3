#pragma once

#include <QProcess>
#include <QString>

namespace testsupport {

// Starts Xvfb in server on a display it picks itself (-displayfd), with a screen of the size
// given (width x height x depth), with no TCP listener, and waits until it takes clients.
// Returns the display's name (":N"), or an empty text with the reason, one short line, in why;
// the server's own messages are not shown. Shared by the end-to-end run and the on-screen
// benchmark.
QString startVirtualDisplay(QProcess& server, QString* why, const QString& screen = QStringLiteral("1280x1024x24"));

// Ends the server started by startVirtualDisplay, killing it when it does not go.
void stopVirtualDisplay(QProcess& server);

} // namespace testsupport
