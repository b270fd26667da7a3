#pragma once

#include <QStringList>

// Records the SQL the program runs, with its bound values written in, so the sqlite3 shell can
// be timed on exactly the same statements. It hooks every SQLite connection the process opens
// (an automatic extension that sets a statement trace), so it sees the program's statements
// whichever of its connections runs them.
class SqlRecorder {
public:
    // Hooks the connections opened from now on; call before the first one opens.
    static void install();

    // Records every statement run between the two calls; stop() returns them in order.
    static void start();
    static QStringList stop();

    // The statements as a script for the sqlite3 shell.
    static QString script(const QStringList& statements);
};
