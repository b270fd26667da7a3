#pragma once

#include <QHash>
#include <QString>

// The settings of the throw-away database servers that scripts/dbservers starts, as its
// servers.env says them, found in the folder the script uses.
namespace testsupport {

// The folder of the test servers, as scripts/dbservers chooses it: TIDEMARK_DBSERVERS_DIR, or else
// tidemark-dbservers in XDG_RUNTIME_DIR when that is a folder of this account's alone (and the
// account is not root); empty when there is none.
QString testServersFolder();

// The NAME=value lines of servers.env in that folder; none when there is no folder or no file.
QHash<QString, QString> testServersFile();

// Why the servers' settings could not be read: a line for a test that skips.
QString noTestServersReason();

} // namespace testsupport
