#include "platform/files/ProtectedFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

fs::path fsPath(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

// The path a save names, as the file system reads it: a leading "~" is the home folder (a
// name typed into a save dialog may keep it), a relative path is taken from the current folder.
fs::path named(const QString& path) {
    QString expanded = path;
    if (expanded == QLatin1String("~") || expanded.startsWith(QLatin1String("~/")))
        expanded = QDir::homePath() + expanded.mid(1);
    return fsPath(QFileInfo(expanded).absoluteFilePath());
}

// Where a path leads once its links and ".." are followed; for a file that is not there, the
// folder it would be in, so followed, and its name.
fs::path resolved(const fs::path& path) {
    std::error_code error;
    fs::path place = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : place;
}

bool samePlace(const fs::path& a, const fs::path& b) {
    std::error_code error;
    // Both there: the same file, also as two hard links to it.
    if (fs::exists(a, error) && fs::exists(b, error)) {
        const bool same = fs::equivalent(a, b, error);
        if (!error && same)
            return true;
    }
    return resolved(a) == resolved(b);
}

} // namespace

void ProtectedFiles::Add(const QString& path, const QString& reason) {
    if (!path.isEmpty())
        m_files.append({path, reason});
}

void ProtectedFiles::AddDatabase(const QString& path, const QString& reason, const QString& companionReason) {
    if (path.isEmpty())
        return;
    Add(path, reason);
    QStringList places{path};
    const QFileInfo info(path);
    if (info.isSymLink()) {
        std::error_code error;
        const fs::path target = fs::weakly_canonical(fsPath(path), error);
        if (!error)
            places.append(QFile::decodeName(QByteArray::fromStdString(target.string())));
    }
    for (const QString& place : places)
        for (const QString& suffix : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
            Add(place + suffix, companionReason);
}

QString ProtectedFiles::ReasonFor(const QString& target) const {
    if (target.isEmpty())
        return {};
    const fs::path chosen = named(target);
    for (const File& file : m_files)
        if (samePlace(chosen, named(file.path)))
            return file.reason;
    return {};
}

} // namespace platform
