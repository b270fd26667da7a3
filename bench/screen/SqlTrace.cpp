// Preloaded into the program (LD_PRELOAD) by the on-screen benchmark: writes every statement
// the program's SQLite connections run, with its bound values written in, to the file named by
// TIDEMARK_SQL_TRACE, each line "<CLOCK_MONOTONIC nanoseconds>\t<statement>". The benchmark
// picks out the statements of each timed operation by their times and runs them through the
// sqlite3 shell. Without the variable it does nothing.
#include "../SqlTraceEvent.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <sqlite3.h>

namespace {

FILE* traceFile = nullptr;
std::mutex traceLock;

int traced(unsigned type, void*, void* statement, void* sql) {
    if (!traceFile)
        return 0;
    char* expanded = tracedStatement(type, statement, sql);
    if (!expanded)
        return 0;
    for (char* c = expanded; *c; ++c)
        if (*c == '\n' || *c == '\r')
            *c = ' ';
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    {
        std::lock_guard<std::mutex> lock(traceLock);
        std::fprintf(traceFile, "%lld\t%s\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                     expanded);
        std::fflush(traceFile);
    }
    sqlite3_free(expanded);
    return 0;
}

int hookConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traced, nullptr);
    return SQLITE_OK;
}

__attribute__((constructor)) void startTracing() {
    const char* path = std::getenv("TIDEMARK_SQL_TRACE");
    if (!path || !*path)
        return;
    traceFile = std::fopen(path, "a");
    if (traceFile)
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(hookConnection));
}

} // namespace
