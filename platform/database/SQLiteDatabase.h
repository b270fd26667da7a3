#pragma once

#include "platform/database/Database.h"
#include "platform/files/FolderItem.h"

namespace platform {

// An SQLite database file, through QtSql's QSQLITE driver; queries read their rows through
// SQLite's own interface on the same connection, raw, and make values of them only when read. SQLite keeps dates as
// text: a QDateTime, QDate or QTime value is stored in SQL form ("yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "HH:mm:ss"),
// which sorts and compares as the date functions expect.
class SQLiteDatabase : public Database {
public:
    SQLiteDatabase() = default;
    explicit SQLiteDatabase(const FolderItem& file) : DatabaseFile(file) {}

    // The database file. A null item means a private in-memory database.
    FolderItem DatabaseFile;
    // How long, in seconds, a statement waits for a store that another connection has
    // locked before it fails with "database is locked" (error 5).
    double Timeout = 2.0;
    // Switches the file to write-ahead logging at Connect. Off by default: the file keeps
    // SQLite's rollback journal, so a copy of the file alone is the whole database.
    bool WriteAheadLogging = false;

    // Opens an existing file. A missing file, a folder, or a file that is no SQLite database
    // raises DatabaseException and leaves the object not connected.
    void Connect() override;
    // Opens the file, making a new empty database when it does not exist.
    void CreateDatabase();
    // The rowid of the last row this connection inserted (0 when none).
    qint64 LastRowID();
    // Writes a copy of the whole database as it stands at one moment to target, through
    // SQLite's online backup: rows committed to a write-ahead log are in it, and other
    // connections may go on writing meanwhile. The copy is made under a temporary name beside
    // target, checked (it opens, passes SQLite's integrity check and holds as many rows in each
    // table as the database did at that moment), forced to the disk and only then renamed over
    // target. It is a file of its own, in rollback-journal mode, needing no log beside it. Any
    // failure raises IOException saying what failed, and leaves a file already at target as it
    // was and no temporary file. Not for use inside a transaction of this connection.
    // The copy is marked as a backup not yet opened as a database: its application id (PRAGMA
    // application_id) is UnopenedBackupMark, and its user version (PRAGMA user_version) a tag made
    // at random for this copy, which no other copy carries. A database that has an application id
    // or a user version of its own keeps both, and goes unmarked. Nothing else in the copy differs
    // from the database.
    void BackupTo(const FolderItem& target);

    // The application id BackupTo gives its copies.
    static constexpr qint32 UnopenedBackupMark = 0x544D424B;
    // Whether the file carries the mark of a backup not yet opened as a database (read from its
    // header, without opening it through SQLite).
    static bool CarriesUnopenedBackupMark(const FolderItem& file);
    // A file moved out of SQLite's way, and whether it might have been made on the copy itself:
    // what it holds shows nothing of where it was made.
    struct SetAsideFile {
        QString From;
        QString To;
        bool MightBeTheCopysOwn = false;
    };
    // For a database file that no connection of this process has open, before one opens it. A
    // marked file is a backup put back, and SQLite would apply the rollback journal, write-ahead
    // log and shared-memory index beside it at its first open, whoever made them: the store the
    // copy replaced, another copy of it, another program. Only those that hold the copy's own
    // header (its mark and its tag, in their image of page 1) are shown to be the copy's own, and
    // stay, as do those from which SQLite would apply nothing; every other one is renamed out of
    // SQLite's way ("NAME-journal" to "NAME-journal.replaced", or ".replaced-2", ... when that
    // name is taken), and returned. Nothing is moved for a file without the mark, nor while
    // another process has the file open through SQLite. Raises IOException when a file that
    // belongs aside cannot be moved, naming those already moved.
    static QList<SetAsideFile> SetAsideLeftoversOfAReplacedFile(const FolderItem& file);
    // Takes the mark of an unopened backup and its tag off the connected database, in a write of
    // its own that changes only the file's header. Returns whether the mark was there; raises
    // DatabaseException when it cannot be written.
    bool ClearBackupMark();

protected:
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    void configure(QSqlDatabase& connection) override;
    void afterOpen() override;
    std::shared_ptr<PreparedStatement> makeStatement(const QString& sql) override;
    std::shared_ptr<RowSet> listColumns(const QString& schema, const QString& table) override;
    std::shared_ptr<RowSet> listTables() override;
    QString quotePart(const QString& part) const override;
    void describeColumns(const QSqlRecord& record, QList<detail::ColumnInfo>& columns) override;
    DatabaseException errorFrom(const QSqlError& error) const override;
    QString placeholderSql(const QString& sql, QVariantList& values) const override;

    std::shared_ptr<detail::RowData> selectDirect(const QString& sql, const QVariantList& values,
                                                  const QStringList* keep) override;

private:
    // Fills in the declared type codes of result columns whose table is known; knownTypes holds
    // the codes already known from SQLite (-2 where the table's listing must tell).
    void declareTypes(QList<detail::ColumnInfo>& columns, const QList<int>& knownTypes);
    bool m_describing = false;
};

} // namespace platform
