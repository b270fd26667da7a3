#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// A CUPS scheduler of the test's own (Debian's cupsd, package cups-daemon, with lpadmin and
// cupsreject from cups-client), in a temporary folder with its own configuration and a socket
// of its own, running as whoever runs the test. For its lifetime CUPS_SERVER points at it, in
// this process (which the program prints from) and in what the test starts. Its queues keep each
// job they print as a file in a folder, "job-<id>.pdf" with "job-<id>.options" beside it (the
// copies and the options the queue handed on), through a backend of the server's own.
class CupsServer {
public:
    CupsServer();
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    // False, with the reason, when the server could not be had.
    bool ok() const { return m_reason.isEmpty(); }
    QString reason() const { return m_reason; }
    QString socket() const { return m_dir.filePath(QStringLiteral("sock")); }

    // Adds a queue that accepts jobs and keeps them in outputFolder(name), and makes it the
    // default one. False, with reason(), when lpadmin refuses. With a PPD file the queue offers
    // that printer's papers and options (it is otherwise a raw queue, which takes any paper).
    bool addQueue(const QString& name, const QString& ppd = QString());
    // lpadmin -x: the queue is deleted, with the jobs it holds.
    bool removeQueue(const QString& name);
    // Ends the server (its socket goes with it), as a print server that has gone away.
    void stop();
    QString outputFolder(const QString& queue) const;
    // cupsreject -r why: the queue refuses new jobs, giving why as its state.
    bool reject(const QString& queue, const QString& why);

    // Every job the queue was given, finished or not.
    int jobCount(const QString& queue) const;
    // The documents the queue printed, by job, once the number of jobs expected have finished
    // (waiting up to 20 seconds); the files there, finished or not, otherwise.
    QStringList printedFiles(const QString& queue, int expected) const;

    // Under CI=true a test that needs the server fails when it cannot be had, rather than skip.
    static bool required();

private:
    bool run(const QString& program, const QStringList& arguments);

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_reason;
    QByteArray m_oldServer;
    bool m_hadServer = false;
};

} // namespace testsupport

// Skips the test, or under CI=true fails it, when the server could not start.
#define TIDEMARK_NEED_CUPS(server)                                                                                     \
    do {                                                                                                               \
        if (!(server).ok()) {                                                                                          \
            if (testsupport::CupsServer::required())                                                                   \
                FAIL() << "a CUPS server is required under CI=true: " << (server).reason().toStdString();              \
            GTEST_SKIP() << "no CUPS server: " << (server).reason().toStdString();                                     \
        }                                                                                                              \
    } while (false)
