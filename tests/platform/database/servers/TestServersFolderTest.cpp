// The folder the tests read the servers' settings from when no folder is named: the session's
// runtime folder when it is the account's alone, as scripts/dbservers takes it.
#include "support/TestServersFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Sets an environment variable, or unsets it, for the object's lifetime.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray* value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        if (value != nullptr)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedVariable() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// Whether the account's primary group has no other account in it, as useradd makes one.
bool primaryGroupIsPrivate() {
    const group* entry = getgrgid(getgid());
    if (entry == nullptr || entry->gr_mem[0] != nullptr)
        return false;
    bool alone = true;
    setpwent();
    while (const passwd* account = getpwent())
        alone = alone && (account->pw_gid != getgid() || account->pw_uid == getuid());
    endpwent();
    return alone;
}

} // namespace

TEST(TestServersFolder, RuntimeFolderIsTheAccountsWithItsPrivateGroupAndNeverThroughALink) {
    if (getuid() == 0)
        GTEST_SKIP() << "root has no runtime folder for the test servers: they skip without TIDEMARK_DBSERVERS_DIR";
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString runtime = base.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkdir(runtime));
    ASSERT_TRUE(QFile::link(runtime, base.filePath(QStringLiteral("link"))));
    const ScopedVariable noneNamed("TIDEMARK_DBSERVERS_DIR", nullptr);

    struct Case {
        const char* what;
        QFile::Permissions permissions;
        QString given;
        bool taken;
    };
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFile::Permissions group = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup;
    QList<Case> cases = {
        {"the account's alone", owner, runtime, true},
        {"others may enter", owner | QFile::ReadOther | QFile::ExeOther, runtime, false},
        {"a link to it, with a trailing slash", owner, base.filePath(QStringLiteral("link/")), false},
    };
    // A login's umask 0002 leaves it writable by the account's own group (Debian 13); a group
    // other accounts are in makes it theirs too.
    cases.append({"writable by the account's primary group", owner | group, runtime, primaryGroupIsPrivate()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QFile::setPermissions(runtime, c.permissions));
        const QByteArray given = QFile::encodeName(c.given);
        const ScopedVariable variable("XDG_RUNTIME_DIR", &given);
        EXPECT_EQ(testsupport::testServersFolder().toStdString(),
                  c.taken ? (runtime + QStringLiteral("/tidemark-dbservers")).toStdString() : std::string());
    }
}
