/*
 * Builds the tests' environment from the pinned settings file, applied over the system
 * environment. Each line of that file is blank, a # comment, a bare name to remove, or NAME=value,
 * with {home} and {source} replaced in the value. pinnedEnvironment returns the result for child
 * processes and makes the home and its runtime folder owner-only. pinThisProcess applies the same
 * settings to this process with a temporary home. Any failure ends the program with exit code 1
 * before a test runs.
 */
#include "support/PinnedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace testsupport {

namespace {

const QString kSettings = QStringLiteral(TIDEMARK_SOURCE_DIR "/tests/support/pinned-environment.txt");

[[noreturn]] void giveUp(const QString& why) {
    std::fprintf(stderr, "the tests' environment cannot be pinned: %s\n", qPrintable(why));
    std::exit(1);
}

bool makePrivateFolder(const QString& path) {
    // mkpath also succeeds when the folder exists; the rights are then set to the owner's alone
    // (0700).
    return QDir().mkpath(path) && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

QProcessEnvironment pinnedEnvironment(const QString& home) {
    QFile settings(kSettings);
    if (!settings.open(QIODevice::ReadOnly | QIODevice::Text))
        giveUp(kSettings + QStringLiteral(": ") + settings.errorString());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    while (!settings.atEnd()) {
        const QString line = QString::fromUtf8(settings.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) {
            // A bare name removes the variable from the inherited environment.
            environment.remove(line);
            continue;
        }
        QString value = line.mid(equals + 1);
        value.replace(QStringLiteral("{home}"), home);
        value.replace(QStringLiteral("{source}"), QStringLiteral(TIDEMARK_SOURCE_DIR));
        // The split is at the first '=', so a value may itself contain '='.
        environment.insert(line.left(equals), value);
    }
    if (!makePrivateFolder(home) || !makePrivateFolder(environment.value(QStringLiteral("XDG_RUNTIME_DIR"))))
        giveUp(QStringLiteral("cannot make the home ") + home);
    return environment;
}

void pinThisProcess() {
    // Static, so the temporary home lasts until the process ends; a second call replaces it, and
    // the earlier folder is removed with its QTemporaryDir.
    static std::unique_ptr<QTemporaryDir> home;
    home = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tidemark-test-home-XXXXXX"));
    if (!home->isValid())
        giveUp(QStringLiteral("no temporary home: ") + home->errorString());
    QProcessEnvironment pinned = pinnedEnvironment(home->path());
    // Headless, unless a test run asks for the offscreen platform with settings of its own (a
    // screen of another size).
    if (!pinned.value(QStringLiteral("QT_QPA_PLATFORM")).startsWith(QStringLiteral("offscreen")))
        pinned.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    const QProcessEnvironment now = QProcessEnvironment::systemEnvironment();
    // Variables the pinned set lacks are unset first; then only values that are new or differ are
    // written, so unchanged ones are left alone.
    for (const QString& name : now.keys())
        if (!pinned.contains(name))
            qunsetenv(name.toLocal8Bit().constData());
    for (const QString& name : pinned.keys())
        if (now.value(name) != pinned.value(name) || !now.contains(name))
            qputenv(name.toLocal8Bit().constData(), pinned.value(name).toLocal8Bit());
}

} // namespace testsupport
