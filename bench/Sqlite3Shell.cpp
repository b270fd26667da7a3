/*
 * Times one run of the sqlite3 command-line shell on a store file, with the script as its standard
 * input. It starts the shell with posix_spawnp, discarding its output and sending errors to a file
 * next to the script, then waits for it. It returns the seconds from just before the spawn to the
 * shell's exit, and throws with the captured errors when the shell fails or exits non-zero.
 */
#include "Sqlite3Shell.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

double runSqlite3Shell(const QString& store, const QString& scriptFile) {
    const QByteArray storeBytes = store.toLocal8Bit();
    const QByteArray scriptBytes = scriptFile.toLocal8Bit();
    // Errors go to the script path plus .err, e.g. run.sql.err; the file is truncated each time,
    // so the message read on failure belongs to this run.
    const QByteArray errorsFile = scriptBytes + ".err";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, scriptBytes.constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorsFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    char program[] = "sqlite3";
    // -bail stops at the first failing statement with a non-zero exit, which is reported below
    // instead of a partial run passing as a success.
    char bail[] = "-bail";
    char* argv[] = {program, bail, const_cast<char*>(storeBytes.constData()), nullptr};

    const auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start sqlite3");
    int status = 0;
    // The wait is retried when a signal interrupts it; any other error means the child cannot be
    // reaped.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            throw std::runtime_error("lost the sqlite3 process");
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        QFile errors(QString::fromLocal8Bit(errorsFile));
        QByteArray message = errors.open(QIODevice::ReadOnly) ? errors.readAll() : QByteArray();
        throw std::runtime_error("sqlite3 failed on " + scriptFile.toStdString() + ": " + message.toStdString());
    }
    return seconds;
}
