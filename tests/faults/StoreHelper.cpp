// A helper program for the fault tests: it stops in the middle of a write to a store, says so
// on its standard output ("inside") and waits there until it is killed. SQLite's own interface,
// as another program writing the store would use it.
//     journal <store> <rows>     a write transaction in rollback-journal mode, stopped in its
//                                commit: its journal whole beside the store, its pages written
//     wal <store> <rows>         the store switched to write-ahead logging, rows added and
//                                committed to the log, never copied back into the store
//     wal-change <store>         as wal, with every other reading deleted and the rest changed
//     backup <source> <target>   the program's backup of source to target, stopped in the middle
//                                of writing its copy
//     unmark-write <store>       the start's taking off of a backup's mark, stopped once its
//                                journal is written, before the store's header is
//     unmark-sync <store>        the same, stopped once the header is written, before the journal
//                                is deleted
//     read <store>               a read transaction, held open
//     lock <store>               an exclusive lock on the store, held, as a write about to commit
//                                holds it
//     spill <store> [<rows>]     rows added and committed (none without <rows>), then a write
//                                transaction changing every reading in place, which outgrows its
//                                cache, stopped once it has written a page into the store, before
//                                its commit
//     vacuum <store>             the store compacted (VACUUM), stopped once it has written a few
//                                of the compacted pages back into the store
//     page-size <store> <writes> the store compacted into pages of 8192 bytes (page_size, then
//                                VACUUM), stopped after that many writes into the store
#include "platform/database/SQLiteDatabase.h"
#include "platform/files/FolderItem.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(sqlite3* db, const char* what) {
    std::fprintf(stderr, "%s: %s\n", what, db ? sqlite3_errmsg(db) : "");
    std::exit(3);
}

void run(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(db, sql);
}

[[noreturn]] void stopInside() {
    std::fputs("inside\n", stdout);
    std::fflush(stdout);
    for (;;)
        ::pause();
}

void addReadings(sqlite3* db, int rows) {
    for (int i = 0; i < rows; ++i) {
        char sql[512];
        std::snprintf(
            sql, sizeof sql,
            "INSERT INTO Readings (DateTime, Reading, Meal, Medication) VALUES "
            "(datetime('now', 'localtime', '-%d minutes'), %d, 'After', 'written by a killed program %0200d')",
            i, 300 + i % 100, i);
        run(db, sql);
    }
}

// The default file system layer, wrapped, so the helper stops at a chosen step: the 20th write
// to the backup's temporary copy, the first write or sync of the store itself, or the deletion
// of a journal that ends a commit. Each file is
// the real layer's, with a flag after it saying whether it is the one watched; only the write
// and the sync of its methods are the helper's own.
enum class StopAt { CopyWrite, StoreWrite, StoreSync, JournalDelete };
StopAt g_stopAt = StopAt::CopyWrite;
QByteArray g_store;
sqlite3_vfs* g_real = nullptr;
sqlite3_io_methods g_methods;
const sqlite3_io_methods* g_realMethods = nullptr;
int g_copyWrites = 0;
int g_storeWrites = 0;
int g_storeWritesBeforeStop = 0;

bool& isWatched(sqlite3_file* file) {
    return *reinterpret_cast<bool*>(reinterpret_cast<char*>(file) + g_real->szOsFile);
}

int wrappedWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    if (isWatched(file) &&
        (g_stopAt == StopAt::StoreWrite ? ++g_storeWrites > g_storeWritesBeforeStop : ++g_copyWrites == 20))
        stopInside();
    return g_realMethods->xWrite(file, data, amount, offset);
}

int wrappedSync(sqlite3_file* file, int flags) {
    if (isWatched(file) && g_stopAt == StopAt::StoreSync)
        stopInside();
    return g_realMethods->xSync(file, flags);
}

int wrappedOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    const int opened = g_real->xOpen(g_real, name, file, flags, outFlags);
    if (!file->pMethods)
        return opened;
    if (!g_realMethods) {
        g_realMethods = file->pMethods;
        g_methods = *file->pMethods;
        g_methods.xWrite = wrappedWrite;
        g_methods.xSync = wrappedSync;
    }
    if (file->pMethods == g_realMethods) {
        const bool mainFile = name && (flags & SQLITE_OPEN_MAIN_DB);
        isWatched(file) =
            mainFile && (g_stopAt == StopAt::CopyWrite ? std::strstr(name, "/.partial-") != nullptr : g_store == name);
        file->pMethods = &g_methods;
    }
    return opened;
}

int wrappedDelete(sqlite3_vfs*, const char* name, int syncFolder) {
    if (g_stopAt == StopAt::JournalDelete && name && std::strstr(name, "-journal"))
        stopInside();
    return g_real->xDelete(g_real, name, syncFolder);
}

void wrapFileSystem() {
    g_real = sqlite3_vfs_find(nullptr);
    static sqlite3_vfs wrapped = *g_real;
    wrapped.zName = "stop-in-copy";
    wrapped.szOsFile = g_real->szOsFile + int(sizeof(bool));
    wrapped.xOpen = wrappedOpen;
    wrapped.xDelete = wrappedDelete;
    sqlite3_vfs_register(&wrapped, 1);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(
            stderr,
            "usage: %s journal|wal|wal-change|backup|unmark-write|unmark-sync|read|lock|spill|vacuum|page-size "
            "<store> [<rows>|<target>|<writes>]\n",
            argv[0]);
        return 2;
    }
    const QByteArray mode = argv[1];
    if (mode == "backup") {
        if (argc < 4)
            return 2;
        wrapFileSystem();
        platform::SQLiteDatabase source{platform::FolderItem(QString::fromLocal8Bit(argv[2]))};
        source.Connect();
        source.BackupTo(platform::FolderItem(QString::fromLocal8Bit(argv[3])));
        std::fputs("finished\n", stdout);
        return 0;
    }
    if (mode == "unmark-write" || mode == "unmark-sync") {
        g_stopAt = mode == "unmark-write" ? StopAt::StoreWrite : StopAt::StoreSync;
        g_store = QFileInfo(QString::fromLocal8Bit(argv[2])).canonicalFilePath().toLocal8Bit();
        wrapFileSystem();
        platform::SQLiteDatabase store{platform::FolderItem(QString::fromLocal8Bit(argv[2]))};
        store.Connect();
        store.ClearBackupMark();
        std::fputs("finished\n", stdout);
        return 0;
    }
    if (mode == "journal") {
        g_stopAt = StopAt::JournalDelete;
        wrapFileSystem();
    }
    if (mode == "vacuum" || mode == "spill" || mode == "page-size") {
        g_stopAt = StopAt::StoreWrite;
        g_storeWritesBeforeStop = mode == "vacuum" ? 2 : mode == "spill" ? 1 : (argc > 3 ? std::atoi(argv[3]) : 1);
        g_store = QFileInfo(QString::fromLocal8Bit(argv[2])).canonicalFilePath().toLocal8Bit();
        wrapFileSystem();
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[2], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fail(db, "open");
    const int rows = argc > 3 ? std::atoi(argv[3]) : 200;
    if (mode == "journal") {
        run(db, "PRAGMA cache_size = 4");
        run(db, "BEGIN");
        addReadings(db, rows);
        run(db, "DELETE FROM Readings WHERE ID % 3 = 0");
        run(db, "COMMIT"); // stops before the journal is deleted, which would commit
        fail(db, "the commit went through");
    }
    if (mode == "read") {
        run(db, "BEGIN");
        run(db, "SELECT count(*) FROM Readings");
        stopInside();
    }
    if (mode == "lock") {
        run(db, "BEGIN EXCLUSIVE");
        stopInside();
    }
    if (mode == "spill") {
        addReadings(db, argc > 3 ? rows : 0);
        run(db, "PRAGMA cache_size = 4");
        run(db, "BEGIN");
        // Changed in place, so the file does not grow, which would change page 1 (its page count).
        run(db, "UPDATE Readings SET Reading = Reading + 1, Medication = upper(Medication)");
        fail(db, "the cache never overflowed");
    }
    if (mode == "vacuum") {
        run(db, "VACUUM");
        fail(db, "the compaction went through");
    }
    if (mode == "page-size") {
        run(db, "PRAGMA page_size = 8192");
        run(db, "VACUUM");
        fail(db, "the compaction went through");
    }
    if (mode == "wal" || mode == "wal-change") {
        run(db, "PRAGMA journal_mode = WAL");
        run(db, "PRAGMA wal_autocheckpoint = 0");
        addReadings(db, rows);
        if (mode == "wal-change") {
            run(db, "DELETE FROM Readings WHERE ID % 2 = 0");
            run(db, "UPDATE Readings SET Reading = 999");
        }
        stopInside();
    }
    return 2;
}
