/*
 * Runs the benchmark executable again as a child with "--startup-child" and reads back how many
 * readings its main window listed. startupChildRun spawns the child with its stdout on a pipe and
 * its stderr on /dev/null, reads up to the first newline and parses "listed N". startupChildMain,
 * in the child, queues a hook before the program's own start-up runs, and that hook exits the
 * process as soon as the line is printed. The caller must pass the pid to startupChildReap
 * afterwards; only when the parse fails does startupChildRun reap the child itself before
 * throwing.
 */
#include "StartupChild.h"

#include "app/Startup.h"
#include "binding/commands/QueryRowsListBox.h"
#include "binding/connection/TableConnection.h"
#include "windows/main/Window1.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// posix_spawn takes the environment explicitly; passing this process's own gives the child the
// same variables unchanged.
extern char** environ;

int startupChildMain(int argc, char** argv) {
    QApplication application(argc, argv);
    // The first turn of the event loop comes after start-up has made and shown the main
    // window and before the connection's deferred first search; from there the child waits
    // for the connection's opening event, which follows that search.
    QTimer::singleShot(0, [] {
        // Queued at zero delay, this runs on the event loop's first turn, once start-up has made
        // the window, so the window and its connection exist by then.
        class Window1* window = Window1();
        window->ReadingsConnection->Opening = [window] {
            QTimer::singleShot(0, [window] {
                QCoreApplication::processEvents(); // the list paints its rows
                std::printf("listed %d\n", window->SearchResults->RowCount());
                // _Exit below skips stdio's flush at exit, so the line must be flushed here or the
                // parent would read nothing.
                std::fflush(stdout);
                // Ends the process at once, without unwinding the application, so the parent's
                // read gets the line followed by end of file.
                std::_Exit(0);
            });
        };
    });
    return runTidemark();
}

int startupChildRun(int& pid) {
    int output[2];
    if (pipe(output) != 0)
        throw std::runtime_error("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    // Both pipe ends are closed in the child after the dup2, so its only write end is stdout and
    // the parent sees end of file when the child ends.
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    std::string childFlag = "--startup-child";
    char* argv[] = {const_cast<char*>(self.c_str()), childFlag.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's own copy of the write end must be closed, or read would block forever instead
    // of returning 0 once the child has exited.
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        throw std::runtime_error("cannot start the program");
    }

    std::string text;
    char buffer[256];
    for (;;) {
        const ssize_t got = read(output[0], buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, size_t(got));
            // Stops at the first newline instead of waiting for end of file.
            if (text.find('\n') != std::string::npos)
                break;
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    close(output[0]);
    pid = child;
    int listed = -1;
    // "listed 3650\n" gives 3650; an empty or cut-off text fails the parse.
    if (std::sscanf(text.c_str(), "listed %d", &listed) != 1) {
        startupChildReap(child);
        throw std::runtime_error("the started program did not fill its list: " + text);
    }
    return listed;
}

void startupChildReap(int pid) {
    int status = 0;
    while (waitpid(pid_t(pid), &status, 0) < 0 && errno == EINTR) {
    }
}
