#include "support/CupsServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

const QStringList SystemFolders = {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin"),
                                   QStringLiteral("/bin")};

QString tool(const QString& name) {
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(name, SystemFolders) : found;
}

bool writeFile(const QString& path, const QByteArray& text, QFile::Permissions permissions) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size() &&
           file.setPermissions(permissions);
}

// Makes the folder `path` in `dir` and those on the way to it, each writable by its owner alone.
bool makeFolder(const QDir& dir, const QString& path) {
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                      QFile::ReadOther | QFile::ExeOther;
    if (!dir.mkpath(path))
        return false;
    QString made;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        made += (made.isEmpty() ? QString() : QStringLiteral("/")) + part;
        if (!QFile::setPermissions(dir.filePath(made), mode))
            return false;
    }
    return true;
}

// Keeps each job as a file: the backend CUPS runs with the job's options and document, and the
// device's folder in DEVICE_URI ("tidemark-files:/folder"). Without arguments it names itself.
const QByteArray Backend = R"(#!/bin/sh
[ $# -eq 0 ] && { echo 'direct tidemark-files "Unknown" "Files in a folder"'; exit 0; }
folder="${DEVICE_URI#tidemark-files:}"
printf 'copies=%s %s\n' "$4" "$5" >"$folder/job-$1.options"
if [ -n "$6" ]; then cat "$6"; else cat; fi >"$folder/job-$1.part" && mv "$folder/job-$1.part" "$folder/job-$1.pdf"
)";

// The scheduler's libraries' folder (cups-exec, which starts every backend, is in it).
QString serverBin() {
    for (const char* folder : {"/usr/lib/cups", "/usr/libexec/cups"})
        if (QFileInfo::exists(QString::fromLatin1(folder) + QStringLiteral("/daemon/cups-exec")))
            return QString::fromLatin1(folder);
    return QString();
}

} // namespace

bool CupsServer::required() {
    return qEnvironmentVariable("CI").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

CupsServer::CupsServer() : m_dir(QDir::tempPath() + QStringLiteral("/tidemark-cups-XXXXXX")) {
    const QString cupsd = tool(QStringLiteral("cupsd"));
    const QString system = serverBin();
    if (cupsd.isEmpty() || system.isEmpty() || tool(QStringLiteral("lpadmin")).isEmpty() ||
        tool(QStringLiteral("cupsreject")).isEmpty()) {
        m_reason = QStringLiteral("cupsd, lpadmin and cupsreject are needed (Debian packages cups-daemon and "
                                  "cups-client)");
        return;
    }
    if (!m_dir.isValid()) {
        m_reason = QStringLiteral("no temporary folder: ") + m_dir.errorString();
        return;
    }
    const QDir dir(m_dir.path());
    // The scheduler runs no backend from a folder others, or the account's group, may write in,
    // as a login's umask 0002 would make them: each folder gets its mode as made, whatever the umask.
    for (const char* folder : {"spool/temp", "log", "cache", "state", "bin/backend", "jobs"})
        makeFolder(dir, QString::fromLatin1(folder));
    // The scheduler's own programs, and the backend that keeps the jobs.
    QFile::link(system + QStringLiteral("/daemon"), dir.filePath(QStringLiteral("bin/daemon")));
    QFile::link(system + QStringLiteral("/filter"), dir.filePath(QStringLiteral("bin/filter")));
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const auto readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QString root = m_dir.path();
    // Open to whoever reaches the socket: the server is the test's alone. Its queues' paper is
    // its own, not the machine's (/etc/papersize).
    const QByteArray conf = "Listen " + socket().toUtf8() +
                            "\nBrowsing Off\nWebInterface No\nLogLevel info\nDefaultAuthType None\n"
                            "DefaultPaperSize Letter\n"
                            "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n";
    // The list of queues that a scheduler writes for older programs goes in its folder, not over
    // the machine's (/run/cups/printcap).
    const QByteArray files = "FileDevice Yes\nServerRoot " + root.toUtf8() + "\nStateDir " + root.toUtf8() +
                             "/state\nCacheDir " + root.toUtf8() + "/cache\nRequestRoot " + root.toUtf8() +
                             "/spool\nTempDir " + root.toUtf8() + "/spool/temp\nAccessLog " + root.toUtf8() +
                             "/log/access_log\nErrorLog " + root.toUtf8() + "/log/error_log\nPageLog " + root.toUtf8() +
                             "/log/page_log\nServerBin " + root.toUtf8() + "/bin\nPrintcap " + root.toUtf8() +
                             "/printcap\n";
    // The backend runs as the scheduler's user only when others may not run it.
    if (!writeFile(dir.filePath(QStringLiteral("cupsd.conf")), conf, readable) ||
        !writeFile(dir.filePath(QStringLiteral("cups-files.conf")), files, readable) ||
        !writeFile(dir.filePath(QStringLiteral("bin/backend/tidemark-files")), Backend, owner)) {
        m_reason = QStringLiteral("cannot write the server's files in ") + root;
        return;
    }

    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    m_cupsd.setStandardOutputFile(dir.filePath(QStringLiteral("log/cupsd.out")));
    m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), dir.filePath(QStringLiteral("cupsd.conf")),
                          QStringLiteral("-s"), dir.filePath(QStringLiteral("cups-files.conf"))});
    if (!m_cupsd.waitForStarted(10000)) {
        m_reason = QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
        return;
    }

    m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    m_oldServer = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", QFile::encodeName(socket()));
    // libcups keeps the server it first used: it is told anew.
    cupsSetServer(QFile::encodeName(socket()).constData());

    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (m_cupsd.state() != QProcess::Running)
            break;
        if (QFileInfo::exists(socket())) {
            http_t* http =
                httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 1000, nullptr);
            if (http) {
                httpClose(http);
                return;
            }
        }
        QThread::msleep(50);
    }
    QFile log(dir.filePath(QStringLiteral("log/error_log")));
    log.open(QIODevice::ReadOnly);
    m_reason = QStringLiteral("cupsd did not answer on ") + socket() + QStringLiteral(": ") +
               QString::fromUtf8(log.readAll().right(2000));
}

CupsServer::~CupsServer() {
    stop();
    if (m_hadServer)
        qputenv("CUPS_SERVER", m_oldServer);
    else
        qunsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

void CupsServer::stop() {
    if (m_cupsd.state() == QProcess::NotRunning)
        return;
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(10000)) {
        m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }
}

bool CupsServer::run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool(program), arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_reason = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") +
                   QString::fromUtf8(process.readAll()).trimmed();
        ADD_FAILURE() << m_reason.toStdString();
        return false;
    }
    return true;
}

QString CupsServer::outputFolder(const QString& queue) const {
    return m_dir.filePath(QStringLiteral("jobs/") + queue);
}

bool CupsServer::addQueue(const QString& name, const QString& ppd) {
    const QString folder = outputFolder(name);
    if (!makeFolder(QDir(m_dir.path()), QStringLiteral("jobs/") + name))
        return false;
    // Raw without a PPD: the queue hands on the document as it came, with no filter of its own.
    QStringList arguments = {QStringLiteral("-h"), socket(), QStringLiteral("-p"), name, QStringLiteral("-E")};
    arguments << QStringLiteral("-v") << QStringLiteral("tidemark-files:") + folder;
    if (!ppd.isEmpty())
        arguments << QStringLiteral("-P") << ppd;
    return run(QStringLiteral("lpadmin"), arguments) &&
           run(QStringLiteral("lpadmin"), {QStringLiteral("-h"), socket(), QStringLiteral("-d"), name});
}

bool CupsServer::removeQueue(const QString& name) {
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-h"), socket(), QStringLiteral("-x"), name});
}

bool CupsServer::reject(const QString& queue, const QString& why) {
    return run(QStringLiteral("cupsreject"), {QStringLiteral("-h"), socket(), QStringLiteral("-r"), why, queue});
}

int CupsServer::jobCount(const QString& queue) const {
    cups_job_t* jobs = nullptr;
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, QFile::encodeName(queue).constData(), 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(count, jobs);
    return count;
}

QStringList CupsServer::printedFiles(const QString& queue, int expected) const {
    const QDir folder(outputFolder(queue));
    const QDeadlineTimer deadline(20000);
    QStringList files;
    for (;;) {
        // By job, in the order the queue took them ("job-9" before "job-10").
        QMap<int, QString> byJob;
        for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("job-*.pdf")}, QDir::Files))
            byJob.insert(file.completeBaseName().mid(4).toInt(), file.filePath());
        files = byJob.values();
        if (files.size() >= expected || deadline.hasExpired())
            return files;
        QThread::msleep(50);
    }
}

} // namespace testsupport
