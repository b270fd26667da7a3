/*
 * Gives the benchmarks a private home folder, the paths of the program's files under it, and
 * generated stores that are made once and cached. It also offers small helpers for copying files,
 * counting readings and taking a median. The temporary folder lives in a function-local static, so
 * every path helper refers to the same folder for the whole run. setUpHome must run first: it
 * checks the folder and points HOME and the XDG variables at it. Each generated store is made on
 * the first request for its kind and size and reused after that. placeStore copies one over the
 * program's store before each start.
 */
#include "BenchEnv.h"

#include <algorithm>

#include "StoreGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>

namespace bench {

namespace {

// Made on the first call, with the Xs replaced by a random suffix. It is removed with its contents
// at exit unless setUpHome turned automatic removal off.
QTemporaryDir& home() {
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tidemark-bench-XXXXXX"));
    return dir;
}

// Keyed by kind and size, e.g. "year3650". The first request writes stores/year-3650.sqlite under
// the scratch folder, and later requests return that path without generating again. The kind alone
// tells the older-readings and regimen variants apart.
QString cachedStore(const QString& kind, int readings, int olderReadings, bool regimens = false) {
    static QHash<QString, QString> made;
    const QString key = kind + QString::number(readings);
    if (const auto found = made.constFind(key); found != made.constEnd())
        return *found;
    const QString path = scratchDir() + QStringLiteral("/stores/%1-%2.sqlite").arg(kind).arg(readings);
    QDir().mkpath(QFileInfo(path).absolutePath());
    StoreGenerator::make(path, readings, olderReadings, regimens);
    made.insert(key, path);
    return path;
}

} // namespace

void setUpHome() {
    if (!home().isValid())
        throw std::runtime_error("cannot make a temporary home folder");
    // For a look at the stores, scripts and outputs after the run.
    if (qEnvironmentVariableIntValue("TIDEMARK_BENCH_KEEP") == 1) {
        home().setAutoRemove(false);
        std::fprintf(stderr, "Keeping the benchmark files in %s\n", qPrintable(home().path()));
    }
    // Qt's standard paths follow HOME, so Documents, and with it the program's store, now lie
    // inside the temporary folder.
    qputenv("HOME", home().path().toUtf8());
    // No user-dirs.dirs of the real user may name another Documents folder.
    qputenv("XDG_CONFIG_HOME", (home().path() + QStringLiteral("/.config")).toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    const QString runtime = home().path() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    // Qt expects an XDG runtime folder with owner-only permissions and warns otherwise.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    QDir().mkpath(home().path() + QStringLiteral("/Documents"));
    QDir().mkpath(scratchDir());
}

QString homeDir() {
    return home().path();
}
QString scratchDir() {
    return home().path() + QStringLiteral("/bench");
}

QString storePath() {
    return homeDir() + QStringLiteral("/Documents/Tidemark/Tidemark.sqlite");
}
QString dataFilePath() {
    return homeDir() + QStringLiteral("/Documents/Tidemark/Tidemark.dta");
}
QString templatePath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/resources/Tidemark.sqlite");
}

QString yearStore(int readings) {
    return cachedStore(QStringLiteral("year"), readings, 0);
}
QString regimenStore(int readings) {
    return cachedStore(QStringLiteral("regimens"), readings, 0, true);
}
QString pruneStore(int readings) {
    return cachedStore(QStringLiteral("prune"), readings, readings);
}

void copyFile(const QString& source, const QString& target) {
    // QFile::copy does not overwrite, so an existing target is removed first.
    QFile::remove(target);
    if (!QFile::copy(source, target))
        throw std::runtime_error(("cannot copy " + source + " to " + target).toStdString());
    // The copy keeps the source's permissions. Setting owner read and write lets the program write
    // to a store copied from a read-only file.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

void placeStore(const QString& source) {
    QDir().mkpath(QFileInfo(storePath()).absolutePath());
    // SQLite would take a rollback journal left from an earlier run as belonging to the new copy
    // and play it back into it.
    QFile::remove(storePath() + QStringLiteral("-journal"));
    // Without the data file the program starts with no name or date of birth read.
    QFile::remove(dataFilePath());
    copyFile(source, storePath());
}

long long countReadings(const QString& store) {
    sqlite3* db = nullptr;
    long long count = -1;
    // A store that cannot be opened, or has no Readings table, gives -1. The handle is closed
    // below even when opening failed, as SQLite requires.
    if (sqlite3_open_v2(store.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM Readings", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

// Takes the values by copy, so sorting leaves the caller's order alone. For 3, 1, 2 the sorted
// middle is 2; for 4, 1, 3, 2 it is (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace bench
