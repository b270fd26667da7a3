#pragma once

#include <QString>

// Runs the sqlite3 command-line shell as a user would: "sqlite3 -bail STORE < SCRIPT", its
// output thrown away. Returns the wall time of the whole process run in seconds; throws
// std::runtime_error with the shell's message when it fails.
double runSqlite3Shell(const QString& store, const QString& scriptFile);
