/*
 * Collects, in one shared list, the SQL with bound values of every statement any hooked connection
 * starts while recording is on. install registers an automatic extension, so each connection
 * opened afterwards gets a statement trace. start clears the list and turns recording on, stop
 * turns it off and hands the list back, and script turns the list into shell input.
 */
#include "SqlRecorder.h"
#include "SqlTraceEvent.h"

#include <atomic>
#include <mutex>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// Atomic because the trace callback runs on whichever thread uses a connection and reads this flag
// without the lock.
std::atomic<bool> recording{false};
std::mutex recordedLock;
QStringList recorded;

// Events outside recording are dropped before the statement is expanded, so the trace costs little
// outside recording.
int traced(unsigned type, void*, void* statement, void* sql) {
    if (!recording.load())
        return 0;
    char* expanded = tracedStatement(type, statement, sql);
    if (!expanded)
        return 0;
    {
        std::lock_guard<std::mutex> lock(recordedLock);
        recorded.append(QString::fromUtf8(expanded));
    }
    // The expanded text comes from SQLite's allocator, so it is freed with sqlite3_free once
    // copied.
    sqlite3_free(expanded);
    return 0;
}

int hookConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traced, nullptr);
    return SQLITE_OK;
}

} // namespace

void SqlRecorder::install() {
    // Prevents registering the extension twice; installed is set only after success, so a failed
    // attempt can be retried.
    static bool installed = false;
    if (installed)
        return;
    if (sqlite3_auto_extension(reinterpret_cast<void (*)()>(hookConnection)) != SQLITE_OK)
        throw std::runtime_error("cannot hook the SQLite connections");
    installed = true;
}

void SqlRecorder::start() {
    std::lock_guard<std::mutex> lock(recordedLock);
    recorded.clear();
    recording = true;
}

QStringList SqlRecorder::stop() {
    recording = false;
    std::lock_guard<std::mutex> lock(recordedLock);
    QStringList result = recorded;
    recorded.clear();
    return result;
}

QString SqlRecorder::script(const QStringList& statements) {
    QString text;
    for (QString statement : statements) {
        statement = statement.trimmed();
        // Trailing semicolons are stripped and one is added back, so "SELECT 1;;" and "SELECT 1"
        // both become "SELECT 1;", and a blank statement is dropped.
        while (statement.endsWith(QLatin1Char(';')))
            statement.chop(1);
        if (!statement.isEmpty())
            text += statement + QStringLiteral(";\n");
    }
    return text;
}
