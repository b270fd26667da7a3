#include "TestServersFile.h"

#include <QFile>
#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

QString testServersFolder() {
    const QString given = qEnvironmentVariable("TIDEMARK_DBSERVERS_DIR");
    if (!given.isEmpty())
        return given;
    // Only a runtime folder no other account can enter or replace: lstat, so a link is not one.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat info = {};
    if (getuid() == 0 || !runtime.startsWith('/') || lstat(runtime.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != getuid() || (info.st_mode & 07777) != 0700)
        return {};
    return QFile::decodeName(runtime) + QStringLiteral("/tidemark-dbservers");
}

QHash<QString, QString> testServersFile() {
    QHash<QString, QString> settings;
    const QString folder = testServersFolder();
    if (folder.isEmpty())
        return settings;
    QFile file(folder + QStringLiteral("/servers.env"));
    if (!file.open(QIODevice::ReadOnly))
        return settings;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            settings.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
    }
    return settings;
}

QString noTestServersReason() {
    if (testServersFolder().isEmpty())
        return QStringLiteral("no folder for the test servers: set TIDEMARK_DBSERVERS_DIR (scripts/test does)");
    return QStringLiteral("the test servers are not running (scripts/dbservers start)");
}

} // namespace testsupport
