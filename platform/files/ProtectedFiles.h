#pragma once

#include <QList>
#include <QString>

namespace platform {

// Files that no save may replace (the program's own store and data file), each with the message
// that says why. A save is refused when its target is one of them however its path is spelled:
// through a link, with "..", with a leading "~", or as another hard link to the same file.
class ProtectedFiles {
public:
    // Protects the file at path (it need not exist yet).
    void Add(const QString& path, const QString& reason);
    // Protects an SQLite database at path, and the files SQLite keeps beside it while writing
    // (its rollback journal, its write-ahead log and that log's index), which SQLite removes or
    // overwrites at its next write. Those are looked for beside the database as named and, when
    // that is a link, beside the file it leads to.
    void AddDatabase(const QString& path, const QString& reason, const QString& companionReason);

    // The reason a save to target is refused; empty when target is none of the files.
    QString ReasonFor(const QString& target) const;
    bool IsEmpty() const { return m_files.isEmpty(); }

private:
    struct File {
        QString path;
        QString reason;
    };
    QList<File> m_files;
};

} // namespace platform
