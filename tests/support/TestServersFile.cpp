#include "TestServersFile.h"

#include <QFile>
#include <QtGlobal>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Whether no account but this one (and root) is in the group: none has it as its primary group,
// and its member list names none. A login's umask 0002 (Debian 13's) leaves a person's folders
// writable by such a group of their own.
bool groupIsTheAccountsOwn(gid_t gid) {
    const uid_t uid = getuid();
    const auto someoneElse = [uid](uid_t other) { return other != uid && other != 0; };
    const group* entry = getgrgid(gid);
    if (entry == nullptr)
        return false;
    for (char* const* member = entry->gr_mem; *member != nullptr; ++member) {
        const passwd* account = getpwnam(*member);
        if (account == nullptr || someoneElse(account->pw_uid))
            return false;
    }
    bool alone = true;
    setpwent();
    while (const passwd* account = getpwent()) {
        if (account->pw_gid == gid && someoneElse(account->pw_uid))
            alone = false;
    }
    endpwent();
    return alone;
}

} // namespace

QString testServersFolder() {
    const QString given = qEnvironmentVariable("TIDEMARK_DBSERVERS_DIR");
    if (!given.isEmpty())
        return given;
    // Only a runtime folder no other account can enter or replace: lstat, so a link is not one
    // (without a trailing slash, through which lstat would follow it). Its group's rights count as
    // the account's own when the group is.
    QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    while (runtime.size() > 1 && runtime.endsWith('/'))
        runtime.chop(1);
    struct stat info = {};
    if (getuid() == 0 || !runtime.startsWith('/') || lstat(runtime.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != getuid())
        return {};
    mode_t rights = info.st_mode & 07777;
    if ((rights & 0070) != 0 && groupIsTheAccountsOwn(info.st_gid))
        rights &= ~mode_t{0070};
    if (rights != 0700)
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
