#pragma once

#include <sqlite3.h>

// The statement a SQLITE_TRACE_STMT event of sqlite3_trace_v2 reports, with its bound values
// written in (the caller frees it with sqlite3_free); null for any other event and for the
// statements a trigger runs, which come as "-- " comments and belong to their statement. Shared
// by the in-process recorder and the library preloaded into the program on screen.
inline char* tracedStatement(unsigned type, void* statement, void* sql) {
    if (type != SQLITE_TRACE_STMT)
        return nullptr;
    if (const char* text = static_cast<const char*>(sql); text && text[0] == '-' && text[1] == '-')
        return nullptr;
    return sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
}
