#include "platform/database/SQLiteDatabase.h"

#include "platform/database/ColumnType.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/RowData.h"
#include "platform/database/SQLitePreparedStatement.h"
#include "platform/files/DiskSync.h"
#include "platform/files/FileReplacement.h"
#include "platform/files/IOException.h"
#include "platform/files/WriteWhole.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QtEndian>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {
// SQLite's result code for a file that cannot be opened.
constexpr int sqliteCantOpen = 14;
// A declared type still to be looked up in the table's listing.
constexpr int unknownType = -2;
} // namespace

void SQLiteDatabase::Connect() {
    if (!DatabaseFile.isNull() && (!DatabaseFile.Exists() || DatabaseFile.IsFolder())) {
        Close();
        throw DatabaseException(QStringLiteral("unable to open database file"), sqliteCantOpen);
    }
    Database::Connect();
}

void SQLiteDatabase::CreateDatabase() {
    if (!DatabaseFile.isNull() && DatabaseFile.IsFolder()) {
        Close();
        throw DatabaseException(QStringLiteral("unable to open database file"), sqliteCantOpen);
    }
    // QSQLITE makes a missing file when it opens; Connect refuses one before that.
    Database::Connect();
}

void SQLiteDatabase::configure(QSqlDatabase& connection) {
    connection.setDatabaseName(DatabaseFile.isNull() ? QStringLiteral(":memory:") : DatabaseFile.NativePath());
    const int milliseconds = Timeout > 0 ? static_cast<int>(std::lround(Timeout * 1000)) : 0;
    connection.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(milliseconds));
}

void SQLiteDatabase::afterOpen() {
    // SQLite opens any file lazily; reading the schema proves it is a database.
    run(QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, true);
    if (WriteAheadLogging)
        run(QStringLiteral("PRAGMA journal_mode=WAL"), {}, true);
}

DatabaseException SQLiteDatabase::errorFrom(const QSqlError& error) const {
    // The primary result code (5 for a busy store, 19 for a broken constraint), whichever
    // extended code the driver passed on.
    DatabaseException exception = Database::errorFrom(error);
    exception.ErrorNumber &= 0xFF;
    return exception;
}

QString SQLiteDatabase::placeholderSql(const QString& sql, QVariantList& values) const {
    for (QVariant& value : values) {
        if (value.isNull())
            continue;
        switch (value.typeId()) {
        case QMetaType::QDateTime:
            value = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            break;
        case QMetaType::QDate:
            value = value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
            break;
        case QMetaType::QTime:
            value = value.toTime().toString(QStringLiteral("HH:mm:ss"));
            break;
        default:
            break;
        }
    }
    return sql;
}

qint64 SQLiteDatabase::LastRowID() {
    auto rows = SelectSQL(QStringLiteral("SELECT last_insert_rowid()"));
    return rows->ColumnAt(0).IntegerValue();
}

std::shared_ptr<PreparedStatement> SQLiteDatabase::makeStatement(const QString& sql) {
    return std::make_shared<SQLitePreparedStatement>(link(), sql);
}

std::shared_ptr<RowSet> SQLiteDatabase::listColumns(const QString& schema, const QString& table) {
    // The table-valued form of the pragma takes its names as bound values.
    auto info =
        schema.isEmpty()
            ? run(QStringLiteral("SELECT cid, name, type, \"notnull\", pk FROM pragma_table_info(?)"), {table}, true)
            : run(QStringLiteral("SELECT cid, name, type, \"notnull\", pk FROM pragma_table_info(?, ?)"),
                  {table, schema}, true);
    QList<QVariantList> rows;
    for (const DatabaseRow& column : *info) {
        const QString declared = column.Column(QStringLiteral("type")).StringValue();
        rows.append({column.Column(QStringLiteral("name")).StringValue(), columnTypeCode(declared),
                     column.Column(QStringLiteral("pk")).IntegerValue() > 0,
                     column.Column(QStringLiteral("notnull")).IntegerValue() != 0, declaredTypeLength(declared),
                     column.Column(QStringLiteral("cid")).IntegerValue()});
    }
    return makeRowSet({QStringLiteral("ColumnName"), QStringLiteral("FieldType"), QStringLiteral("IsPrimary"),
                       QStringLiteral("NotNull"), QStringLiteral("Length"), QStringLiteral("cid")},
                      {ColumnType::String, ColumnType::Integer, ColumnType::Boolean, ColumnType::Boolean,
                       ColumnType::Integer, ColumnType::Integer},
                      rows);
}

std::shared_ptr<RowSet> SQLiteDatabase::listTables() {
    return run(QStringLiteral("SELECT name AS TableName FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                              "'sqlite\\_%' ESCAPE '\\' ORDER BY name"),
               {}, true);
}

QString SQLiteDatabase::quotePart(const QString& part) const {
    return Database::quotePart(part);
}

void SQLiteDatabase::describeColumns(const QSqlRecord& record, QList<detail::ColumnInfo>& columns) {
    for (int i = 0; i < record.count() && i < columns.size(); ++i)
        columns[i].table = record.field(i).tableName();
    declareTypes(columns, {});
}

void SQLiteDatabase::declareTypes(QList<detail::ColumnInfo>& columns, const QList<int>& knownTypes) {
    // The declared type of a column named as in its table is the one SQLite reports; any other
    // column takes the type of its table's column of its name, from the table's listing, asked
    // once per table (and not for that listing itself).
    if (m_describing)
        return;
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(m_describing);
    QHash<QString, QHash<QString, int>> declared;
    for (int i = 0; i < columns.size(); ++i) {
        const QString table = columns[i].table;
        if (table.isEmpty())
            continue;
        if (i < knownTypes.size() && knownTypes[i] != unknownType) {
            columns[i].declaredType = knownTypes[i];
            continue;
        }
        const QString key = table.toLower();
        if (!declared.contains(key)) {
            QHash<QString, int> types;
            auto info = run(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table}, true);
            for (const DatabaseRow& column : *info)
                types.insert(column.Column(QStringLiteral("name")).StringValue().toLower(),
                             columnTypeCode(column.Column(QStringLiteral("type")).StringValue()));
            declared.insert(key, types);
        }
        const auto found = declared[key].constFind(columns[i].name.toLower());
        if (found != declared[key].constEnd())
            columns[i].declaredType = found.value();
    }
}

namespace {

// Binds a value as QSQLITE binds it, so both ways store the same.
int bindValue(sqlite3_stmt* statement, int place, const QVariant& value) {
    if (value.isNull())
        return sqlite3_bind_null(statement, place);
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        if (text.isNull())
            return sqlite3_bind_null(statement, place);
        return sqlite3_bind_text16(statement, place, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        if (bytes.isNull())
            return sqlite3_bind_null(statement, place);
        return sqlite3_bind_blob(statement, place, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, place, value.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, place, value.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, place, value.toLongLong());
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        // placeholderSql has turned these into text; anything left over goes to QtSql.
        return SQLITE_MISUSE;
    default: {
        const QString text = value.toString();
        return sqlite3_bind_text16(statement, place, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
    }
    }
}

// QtSql hands SQLite its "?" placeholders renamed ":0", ":1", ... (outside quotes), which
// shows in the names of columns that are a bare placeholder; the same text is prepared here.
QString namedPlaceholders(const QString& sql) {
    if (!sql.contains(QLatin1Char('?')))
        return sql;
    QString result;
    result.reserve(sql.size() + 8);
    bool inQuote = false;
    bool inDoubleQuote = false;
    int count = 0;
    for (const QChar ch : sql) {
        if (ch == u'?' && !inQuote && !inDoubleQuote) {
            result += QLatin1Char(':') + QString::number(count++);
            continue;
        }
        if (ch == u'\'')
            inQuote = !inQuote;
        else if (ch == u'"')
            inDoubleQuote = !inDoubleQuote;
        result += ch;
    }
    return result;
}

QString textOf(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

// SQLite's own connection behind the QSQLITE connection of that name; null when it is not open.
sqlite3* handleOf(const QString& connectionName) {
    const QSqlDatabase connection = QSqlDatabase::database(connectionName, false);
    const QVariant handle = connection.isValid() && connection.driver() ? connection.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// ---- backup

using RawConnection = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

// A failure on a connection the backup opened itself: SQLite's words, with the system's
// reason and error number where a system call failed (else 0).
struct RawFailure {
    int system;
    QString text;
};

RawFailure rawFailure(sqlite3* db, int code) {
    const int system = db ? sqlite3_system_errno(db) : 0;
    // A disk that fills up shows as SQLITE_FULL with no system error, or as a failed write
    // whose reason is ENOSPC.
    if ((code & 0xFF) == SQLITE_FULL || system == ENOSPC || system == EDQUOT) {
        const int full = system == EDQUOT ? EDQUOT : ENOSPC;
        return {full, writeFailureText(full)};
    }
    const QString words = db ? textOf(sqlite3_errmsg(db)) : textOf(sqlite3_errstr(code));
    if (system != 0 && ((code & 0xFF) == SQLITE_IOERR || (code & 0xFF) == SQLITE_CANTOPEN))
        return {system, QStringLiteral("%1 (%2)").arg(words, writeFailureText(system))};
    return {0, words};
}

RawConnection openRaw(const QString& path, int flags) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    RawConnection db(raw, sqlite3_close);
    if (opened != SQLITE_OK)
        throw rawFailure(raw, opened);
    return db;
}

// Runs one statement and returns its rows, each value as text.
QList<QStringList> rawRows(sqlite3* db, const QString& sql) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const int prepared = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    if (prepared != SQLITE_OK)
        throw rawFailure(db, prepared);
    QList<QStringList> rows;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(raw)) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(raw); ++i)
            row << textOf(reinterpret_cast<const char*>(sqlite3_column_text(raw, i)));
        rows << row;
    }
    if (step != SQLITE_DONE)
        throw rawFailure(db, step);
    return rows;
}

// A name from the database's own schema, always quoted, whatever it holds.
QString quotedName(QString name) {
    name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The tables that hold rows (a virtual table's rows live in its shadow tables, which count).
const QString kTablesSql =
    QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND rootpage > 0 ORDER BY name");

// What integrity_check or quick_check found, as one line; empty when all is well.
QString damageFound(const QList<QStringList>& verdict) {
    if (verdict.size() == 1 && verdict[0].value(0) == QLatin1String("ok"))
        return {};
    QStringList lines;
    for (const QStringList& row : verdict.mid(0, 3))
        lines << row.value(0);
    if (verdict.isEmpty())
        lines << QStringLiteral("no verdict");
    return lines.join(QStringLiteral("; "));
}

} // namespace

void SQLiteDatabase::BackupTo(const FolderItem& target) {
    if (target.isNull())
        throw IOException(QStringLiteral("The file has no path."), ENOENT);
    const QString where = target.NativePath();
    const auto cannotWrite = [&](const QString& why, int code) {
        return IOException(QStringLiteral("Cannot write %1: %2").arg(where, why), code);
    };
    const QString source = DatabaseFile.isNull() ? QStringLiteral("the database") : DatabaseFile.NativePath();
    const auto cannotRead = [&](const QString& why, int code) {
        return IOException(QStringLiteral("Cannot read %1: %2").arg(source, why), code);
    };
    sqlite3* db = IsConnected() ? handleOf(connectionName()) : nullptr;
    if (!db)
        throw cannotRead(QStringLiteral("it is not open."), EINVAL);
    if (target.IsFolder())
        throw cannotWrite(QStringLiteral("it is a folder."), EISDIR);
    // Renamed over its own file, the copy would cut the open connection off from it.
    if (target == DatabaseFile)
        throw cannotWrite(QStringLiteral("it is the database itself."), EINVAL);
    const FolderItem folder = target.Parent();
    if (folder.Exists() && !folder.IsFolder())
        throw cannotWrite(QStringLiteral("a file stands at %1, where the folder must be.").arg(folder.NativePath()),
                          ENOTDIR);
    if (!folder.IsFolder())
        throw cannotWrite(QStringLiteral("the folder does not exist."), ENOENT);

    FileReplacement copy(target);

    // One read transaction holds the moment copied: the row counts and the pages come from it,
    // while writers on other connections go on (in WAL mode) or wait for it (rollback journal).
    QList<QPair<QString, qint64>> counts;
    {
        try {
            BeginTransaction();
        } catch (const DatabaseException& e) {
            throw cannotRead(e.Message, 0);
        }
        struct ReadEnds {
            SQLiteDatabase& db;
            ~ReadEnds() {
                try {
                    db.RollbackTransaction();
                } catch (const DatabaseException&) {
                    // Nothing was written; SQLite may have ended the transaction already.
                }
            }
        } readEnds{*this};
        try {
            const auto tables = SelectSQL(kTablesSql);
            for (const DatabaseRow& table : *tables) {
                const QString name = table.ColumnAt(0).StringValue();
                counts.append({name, SelectSQL(QStringLiteral("SELECT count(*) FROM ") + quotedName(name))
                                         ->ColumnAt(0)
                                         .IntegerValue()});
            }
        } catch (const DatabaseException& e) {
            throw cannotRead(e.Message, 0);
        }

        try {
            RawConnection out = openRaw(copy.TemporaryPath(), SQLITE_OPEN_READWRITE);
            // The copy is thrown away on any failure, so it needs no journal of its own; it
            // reaches the disk once, whole, before it takes the target's name.
            rawRows(out.get(), QStringLiteral("PRAGMA journal_mode=OFF"));
            rawRows(out.get(), QStringLiteral("PRAGMA synchronous=OFF"));
            sqlite3_backup* backup = sqlite3_backup_init(out.get(), "main", db, "main");
            if (!backup)
                throw rawFailure(out.get(), sqlite3_errcode(out.get()));
            // All pages in one step, under the read transaction above.
            const int stepped = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            if (stepped != SQLITE_DONE || finished != SQLITE_OK)
                throw rawFailure(out.get(), stepped != SQLITE_DONE ? stepped : finished);
        } catch (const RawFailure& failure) {
            throw cannotWrite(failure.text, failure.system);
        }
    }

    try {
        RawConnection check = openRaw(copy.TemporaryPath(), SQLITE_OPEN_READWRITE);
        // A copy of a store in WAL mode is in that mode too, and would need a log beside it
        // wherever it goes: it is turned back into a file of its own.
        const QList<QStringList> mode = rawRows(check.get(), QStringLiteral("PRAGMA journal_mode=DELETE"));
        if (mode.value(0).value(0).compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
            throw RawFailure{0, QStringLiteral("the copy keeps the journal mode \"%1\"").arg(mode.value(0).value(0))};
        // Marked as a backup not yet opened as a database, with a tag of this copy's own that a
        // journal or log made on it carries in its image of the header, and one made on any other
        // file does not (see SetAsideLeftoversOfAReplacedFile). A database that has an
        // application id or a user version of its own keeps them, and goes unmarked.
        if (rawRows(check.get(), QStringLiteral("PRAGMA application_id")).value(0).value(0) == QLatin1String("0") &&
            rawRows(check.get(), QStringLiteral("PRAGMA user_version")).value(0).value(0) == QLatin1String("0")) {
            const quint32 tag = 1 + QRandomGenerator::system()->bounded(quint32(0x7FFFFFFF));
            rawRows(check.get(), QStringLiteral("BEGIN"));
            rawRows(check.get(), QStringLiteral("PRAGMA application_id = %1").arg(UnopenedBackupMark));
            rawRows(check.get(), QStringLiteral("PRAGMA user_version = %1").arg(tag));
            rawRows(check.get(), QStringLiteral("COMMIT"));
        }
        const QString damage = damageFound(rawRows(check.get(), QStringLiteral("PRAGMA integrity_check")));
        if (!damage.isEmpty()) {
            // Damage in the database itself comes across as it is: say which is damaged.
            bool sourceDamaged = true;
            try {
                sourceDamaged = SelectSQL(QStringLiteral("PRAGMA integrity_check"))->ColumnAt(0).StringValue() !=
                                QLatin1String("ok");
            } catch (const DatabaseException&) {
            }
            if (sourceDamaged)
                throw cannotRead(QStringLiteral("the database is damaged (%1).").arg(damage), 0);
            throw RawFailure{0, QStringLiteral("the copy fails SQLite's integrity check (%1).").arg(damage)};
        }
        for (const auto& [name, count] : counts) {
            const qint64 copied = rawRows(check.get(), QStringLiteral("SELECT count(*) FROM ") + quotedName(name))
                                      .value(0)
                                      .value(0)
                                      .toLongLong();
            if (copied != count)
                throw RawFailure{0, QStringLiteral("the copy holds %1 rows of %2 where the database held %3.")
                                        .arg(copied)
                                        .arg(name)
                                        .arg(count)};
        }
        const int closed = sqlite3_close(check.release());
        if (closed != SQLITE_OK)
            throw RawFailure{0, textOf(sqlite3_errstr(closed))};
    } catch (const RawFailure& failure) {
        throw cannotWrite(failure.text, failure.system);
    }

    copy.Commit();
}

namespace {

// Whether another process holds one of SQLite's locks on the file: its byte-range locks from
// 1 GiB on in the database file, and the write-ahead log's at bytes 120 to 128 of its index.
bool lockedByAnotherProcess(const QString& path, off_t start, off_t length) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kDatabaseLockBytes = 512;
constexpr off_t kIndexLockStart = 120;
constexpr off_t kIndexLockBytes = 9;

// The page size a database header gives (1 stands for 65536).
quint32 pageSizeOf(const QByteArray& page1) {
    const quint32 size = quint32(quint8(page1.at(16))) << 8 | quint8(page1.at(17));
    return size == 1 ? 65536 : size;
}

// A database file's first page, or its first 100 bytes (the header) when the file is shorter
// than its page size says; empty for a file that is not a database or cannot be read.
QByteArray firstPageOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return {};
    return header + file.read(qint64(pageSizeOf(header)) - 100);
}

quint32 bigEndian32(const QByteArray& bytes, qsizetype at) {
    return quint32(quint8(bytes.at(at))) << 24 | quint32(quint8(bytes.at(at + 1))) << 16 |
           quint32(quint8(bytes.at(at + 2))) << 8 | quint32(quint8(bytes.at(at + 3)));
}

// The change counter, the page count, the user version (where a backup keeps its copy's tag) and
// the application id (where it keeps its mark) in a database header.
constexpr qsizetype kChangeCounterAt = 24;
constexpr qsizetype kUserVersionAt = 60;
constexpr qsizetype kApplicationIdAt = 68;

std::optional<qint32> applicationIdOf(const QString& path) {
    const QByteArray page = firstPageOf(path);
    if (page.isEmpty())
        return std::nullopt;
    return qint32(bigEndian32(page, kApplicationIdAt));
}

// Where a journal or log beside a marked backup was made, as what SQLite would apply from it shows.
enum class Origin {
    ChangesNothing, // SQLite would apply nothing from it, nor change the file's size
    ThisCopy,       // made on this very copy
    AnotherFile,    // made on another file: the store the copy replaced, or another copy
    Unproven,       // it would change the file, and nothing in it shows where it was made
};

// Where an image of page 1, found in a journal or log beside a marked copy, was made: on this copy
// when it carries the copy's mark and tag, which no other copy carries. A copy made before copies
// had tags carries none (0), and an untagged image beside it could be its own or another such
// copy's.
Origin originOfHeaderImage(const QByteArray& page1, const QByteArray& image) {
    const auto marked = [](const QByteArray& header) {
        return qint32(bigEndian32(header, kApplicationIdAt)) == SQLiteDatabase::UnopenedBackupMark;
    };
    if (!marked(page1) || !marked(image))
        return Origin::AnotherFile;
    const quint32 tag = bigEndian32(page1, kUserVersionAt);
    const quint32 imageTag = bigEndian32(image, kUserVersionAt);
    if (tag == 0 && imageTag == 0)
        return Origin::Unproven;
    return tag != 0 && imageTag == tag ? Origin::ThisCopy : Origin::AnotherFile;
}

// Reads a rollback journal as SQLite rolls one back (pager_playback): a header (magic, record
// count, checksum nonce, page count before the transaction, sector size, page size) padded to the
// sector size, its records (page number, the page's image before the transaction, checksum), and,
// from the next sector boundary, further headers and records of the same transaction. A first
// header without the magic, or with a sector or page size SQLite cannot use, makes SQLite apply
// nothing and delete the journal. Otherwise SQLite first sets the file's size to the page count
// before the transaction (in the journal's page size, which may differ from the file's after a
// VACUUM that changed it), then writes back each record's image, and stops at a header without
// the magic, a short record, a page number 0 or a record whose checksum is wrong. A record count
// of 0 means none (records written and not yet counted, as a commit counts them only once they
// are on the disk); 0xFFFFFFFF means all that follow.
//
// Which file the journal was made on shows only in its image of page 1: a transaction journals
// page 1 before it writes it, but not before it writes other pages, and a large transaction
// writes pages it has changed once its cache overflows, long before its commit writes page 1. A
// journal made on this copy before it was taken on as the store holds the header of the copy:
// the mark of a backup not yet opened and the copy's own tag, made at random for each copy, so
// another copy of the same store does not carry it. The journal's change counter is the file's
// (page 1 not yet written back) or one less (written back): a copy of the same backup put back
// again, after a commit on the first, does not match. Without page 1, nothing shows where the
// journal was made: a backup is a copy of the store page for page, so the store it replaced
// has as many pages, and its journals the same count before the transaction.
Origin journalOrigin(const QByteArray& page1, qint64 fileSize, const QString& journalPath) {
    static const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
    constexpr qint64 headerBytes = 28;
    QFile journal(journalPath);
    if (!journal.open(QIODevice::ReadOnly))
        return Origin::Unproven;
    const qint64 size = journal.size();
    const QByteArray first = journal.read(headerBytes);
    if (first.size() < headerBytes || !first.startsWith(magic))
        return Origin::ChangesNothing;
    const quint32 countBefore = bigEndian32(first, 16);
    const quint32 sectorSize = bigEndian32(first, 20);
    const quint32 pageSize = bigEndian32(first, 24);
    const auto powerOfTwo = [](quint32 n) { return n != 0 && (n & (n - 1)) == 0; };
    if (!powerOfTwo(sectorSize) || sectorSize < 32 || sectorSize > 65536 || !powerOfTwo(pageSize) || pageSize < 512 ||
        pageSize > 65536)
        return Origin::ChangesNothing;
    const qint64 recordBytes = 4 + qint64(pageSize) + 4;

    std::optional<QByteArray> journaledPage1;
    bool writesBack = false;
    qint64 at = 0;
    bool ended = false;
    while (!ended && !journaledPage1 && at + headerBytes <= size) {
        journal.seek(at);
        const QByteArray header = journal.read(headerBytes);
        if (!header.startsWith(magic))
            break;
        qint64 records = bigEndian32(header, 8);
        const quint32 nonce = bigEndian32(header, 12);
        at += sectorSize;
        if (records == 0xFFFFFFFF)
            records = (size - at) / recordBytes;
        journal.seek(at);
        for (qint64 i = 0; i < records; ++i, at += recordBytes) {
            const QByteArray record = journal.read(recordBytes);
            if (record.size() < recordBytes) {
                ended = true;
                break;
            }
            const quint32 page = bigEndian32(record, 0);
            quint32 checksum = nonce;
            for (qint64 j = qint64(pageSize) - 200; j > 0; j -= 200)
                checksum += quint8(record.at(4 + j));
            if (page == 0 || checksum != bigEndian32(record, 4 + pageSize)) {
                ended = true;
                break;
            }
            writesBack = true;
            if (page == 1) {
                journaledPage1 = record.mid(4, pageSize);
                break;
            }
        }
        at = (at + sectorSize - 1) / sectorSize * sectorSize;
    }

    if (!journaledPage1)
        return !writesBack && qint64(countBefore) * pageSize == fileSize ? Origin::ChangesNothing : Origin::Unproven;
    const quint32 counter = bigEndian32(page1, kChangeCounterAt);
    const quint32 journaledCounter = bigEndian32(*journaledPage1, kChangeCounterAt);
    const Origin origin = originOfHeaderImage(page1, *journaledPage1);
    if (origin == Origin::ThisCopy && journaledCounter != counter && journaledCounter + 1 != counter)
        return Origin::AnotherFile;
    return origin;
}

// A file in write-ahead logging mode says so in its header (read and write versions 2).
bool inWriteAheadLogMode(const QByteArray& page1) {
    return page1.size() >= 20 && page1.at(18) == 2 && page1.at(19) == 2;
}

// Reads a write-ahead log as SQLite recovers one (walIndexRecover): a 32-byte header (magic, whose
// last bit tells the byte order of the checksums, format version, page size, checkpoint sequence,
// two salts, a checksum of the header), then frames (page number, the page count after a commit or
// 0, the salts, a running checksum, the page's image). SQLite ignores a log whose header is not
// valid, and applies the frames up to the last commit among those that carry the header's salts
// and the right running checksum. A log made on this copy since it was put back holds its tagged
// header in a frame of page 1 when it holds page 1 at all; a log whose frames are all of other
// pages shows nothing of where it was made.
Origin logOrigin(const QByteArray& page1, const QString& logPath) {
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly))
        return Origin::Unproven;
    const QByteArray header = log.read(32);
    if (header.size() < 32)
        return Origin::ChangesNothing;
    const quint32 magic = bigEndian32(header, 0);
    const quint32 pageSize = bigEndian32(header, 8);
    if ((magic & 0xFFFFFFFE) != 0x377F0682 || bigEndian32(header, 4) != 3007000 || pageSize < 512 || pageSize > 65536 ||
        (pageSize & (pageSize - 1)) != 0)
        return Origin::ChangesNothing;
    const bool bigEndianSums = (magic & 1) != 0;
    quint32 s1 = 0;
    quint32 s2 = 0;
    const auto sum = [&](const QByteArray& bytes, qsizetype from, qsizetype length) {
        for (qsizetype i = from; i + 8 <= from + length; i += 8) {
            const auto word = [&](qsizetype at) {
                const quint32 big = bigEndian32(bytes, at);
                return bigEndianSums ? big : qbswap(big);
            };
            s1 += word(i) + s2;
            s2 += word(i + 4) + s1;
        }
    };
    sum(header, 0, 24);
    if (s1 != bigEndian32(header, 24) || s2 != bigEndian32(header, 28))
        return Origin::ChangesNothing;

    bool committed = false;
    std::optional<QByteArray> loggedPage1;
    for (;;) {
        const QByteArray frame = log.read(24 + qint64(pageSize));
        if (frame.size() < 24 + qint64(pageSize) || frame.mid(8, 8) != header.mid(16, 8))
            break;
        sum(frame, 0, 8);
        sum(frame, 24, pageSize);
        if (s1 != bigEndian32(frame, 16) || s2 != bigEndian32(frame, 20))
            break;
        if (bigEndian32(frame, 0) == 1 && !loggedPage1)
            loggedPage1 = frame.mid(24, pageSize);
        committed = committed || bigEndian32(frame, 4) != 0;
    }
    if (loggedPage1)
        return originOfHeaderImage(page1, *loggedPage1);
    return committed ? Origin::Unproven : Origin::ChangesNothing;
}

} // namespace

bool SQLiteDatabase::CarriesUnopenedBackupMark(const FolderItem& file) {
    const QString canonical = QFileInfo(file.NativePath()).canonicalFilePath();
    return !canonical.isEmpty() && applicationIdOf(canonical) == UnopenedBackupMark;
}

QList<SQLiteDatabase::SetAsideFile> SQLiteDatabase::SetAsideLeftoversOfAReplacedFile(const FolderItem& file) {
    // SQLite keeps its files beside the file a link leads to.
    const QString canonical = QFileInfo(file.NativePath()).canonicalFilePath();
    if (canonical.isEmpty())
        return {};
    const QByteArray page1 = firstPageOf(canonical);
    if (page1.isEmpty() || qint32(bigEndian32(page1, kApplicationIdAt)) != UnopenedBackupMark)
        return {};
    const QString journal = canonical + QStringLiteral("-journal");
    const QString log = canonical + QStringLiteral("-wal");
    const QString index = canonical + QStringLiteral("-shm");
    // A program that has the file open is using what lies beside it: nothing there is left over.
    if (lockedByAnotherProcess(canonical, kPendingByte, kDatabaseLockBytes) ||
        (QFile::exists(index) && lockedByAnotherProcess(index, kIndexLockStart, kIndexLockBytes)))
        return {};
    const auto present = [](const QString& path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); };

    QList<QPair<QString, Origin>> leftovers;
    if (QFileInfo(journal).isSymLink())
        leftovers.append({journal, Origin::Unproven});
    else if (present(journal))
        leftovers.append({journal, journalOrigin(page1, QFileInfo(canonical).size(), journal)});
    // SQLite applies a log beside a file in either mode. A backup is copied out in rollback
    // mode, so a log beside a copy still in that mode was not made on it; the index only serves
    // the log, and goes where the log goes.
    Origin logFrom = Origin::ChangesNothing;
    if (QFileInfo(log).isSymLink())
        logFrom = Origin::Unproven;
    else if (!inWriteAheadLogMode(page1))
        logFrom = Origin::AnotherFile;
    else if (present(log))
        logFrom = logOrigin(page1, log);
    leftovers.append({log, logFrom});
    leftovers.append({index, logFrom});

    QList<SetAsideFile> moved;
    for (const auto& [leftover, origin] : std::as_const(leftovers)) {
        if (origin == Origin::ThisCopy || origin == Origin::ChangesNothing || !present(leftover))
            continue;
        QString aside = leftover + QStringLiteral(".replaced");
        for (int n = 2; present(aside); ++n)
            aside = leftover + QStringLiteral(".replaced-%1").arg(n);
        if (::rename(QFile::encodeName(leftover).constData(), QFile::encodeName(aside).constData()) != 0) {
            const int code = errno;
            if (!moved.isEmpty())
                syncFolderToDisk(QFileInfo(canonical).absolutePath());
            QString what = QStringLiteral("%1, left beside a backup put back, cannot be moved aside (%2)")
                               .arg(QDir::toNativeSeparators(leftover), writeFailureText(code));
            for (const SetAsideFile& done : std::as_const(moved))
                what += QStringLiteral("; %1 was moved aside as %2").arg(done.From, done.To);
            throw IOException(what, code);
        }
        moved.append({QDir::toNativeSeparators(leftover), QDir::toNativeSeparators(aside),
                      origin == Origin::Unproven && leftover != index});
    }
    if (!moved.isEmpty())
        syncFolderToDisk(QFileInfo(canonical).absolutePath());
    return moved;
}

bool SQLiteDatabase::ClearBackupMark() {
    if (SelectSQL(QStringLiteral("PRAGMA application_id"))->ColumnAt(0).IntegerValue() != UnopenedBackupMark)
        return false;
    // One write, of the header alone, that takes the mark and the copy's tag off together. Cut
    // short by a crash, it leaves a journal holding the marked, tagged header: beside the header
    // still marked it is known as the copy's own, and beside the header written without the mark
    // nothing is set aside; either way SQLite rolls it back to the marked header at the next open.
    // SQLite's own statements, not the driver's transaction calls, so that a failure keeps SQLite's
    // error code (a busy store, a full disk).
    ExecuteSQL(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        ExecuteSQL(QStringLiteral("PRAGMA application_id = 0"));
        ExecuteSQL(QStringLiteral("PRAGMA user_version = 0"));
        ExecuteSQL(QStringLiteral("COMMIT"));
    } catch (const DatabaseException&) {
        try {
            ExecuteSQL(QStringLiteral("ROLLBACK"));
        } catch (const DatabaseException&) {
            // SQLite may have ended the transaction itself.
        }
        throw;
    }
    return true;
}

std::shared_ptr<detail::RowData> SQLiteDatabase::selectDirect(const QString& sql, const QVariantList& values,
                                                              const QStringList* keep) {
    // Only queries: every other statement keeps QtSql's handling.
    const QStringView start = QStringView(sql).trimmed();
    if (!start.startsWith(u"SELECT", Qt::CaseInsensitive))
        return nullptr;
    sqlite3* db = handleOf(connectionName());
    if (!db)
        return nullptr;

    const QByteArray text = namedPlaceholders(sql).toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int prepared = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &raw, &tail);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    auto failure = [&](int code, const QString& driverText) {
        return errorFrom(
            QSqlError(driverText, textOf(sqlite3_errmsg(db)), QSqlError::StatementError, QString::number(code)));
    };
    if (prepared != SQLITE_OK)
        throw failure(prepared, QStringLiteral("Unable to execute statement"));
    // Several statements, an empty one, or values that do not match the placeholders: QtSql
    // refuses them with its own messages.
    if (!statement || QByteArray(tail).trimmed().size() > 0 || sqlite3_bind_parameter_count(raw) != values.size())
        return nullptr;
    for (int i = 0; i < values.size(); ++i)
        if (bindValue(raw, i + 1, values[i]) != SQLITE_OK)
            return nullptr;

    auto data = std::make_shared<detail::RowData>();
    const int columnCount = sqlite3_column_count(raw);
    QList<detail::ColumnInfo> columns;
    for (int i = 0; i < columnCount; ++i) {
        QString name = textOf(sqlite3_column_name(raw, i));
        name.remove(QLatin1Char('"'));
        columns.append(detail::ColumnInfo{name, -1, {}, name});
    }
    // Only the kept columns are described and read: a column SQLite is never asked for costs
    // nothing.
    const QList<int> kept = detail::keptColumns(columns, keep);
    QList<int> knownTypes;
    for (int i : kept) {
        detail::ColumnInfo info = columns[i];
        info.table = textOf(sqlite3_column_table_name(raw, i));
        info.table.remove(QLatin1Char('"'));
        data->columns.append(info);
        // A column read under its own name carries the declared type of its table's column.
        const QString origin = textOf(sqlite3_column_origin_name(raw, i));
        const bool ownName = !info.table.isEmpty() && origin.compare(info.name, Qt::CaseInsensitive) == 0;
        knownTypes.append(ownName ? columnTypeCode(textOf(sqlite3_column_decltype(raw, i))) : unknownType);
    }
    auto rows = std::make_shared<detail::RawRows>(int(kept.size()));
    for (;;) {
        const int step = sqlite3_step(raw);
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW)
            throw failure(step, QStringLiteral("Unable to fetch row"));
        for (int i : kept) {
            switch (sqlite3_column_type(raw, i)) {
            case SQLITE_INTEGER:
                rows->addInteger(sqlite3_column_int64(raw, i));
                break;
            case SQLITE_FLOAT:
                rows->addReal(sqlite3_column_double(raw, i));
                break;
            case SQLITE_BLOB: {
                const char* bytes = static_cast<const char*>(sqlite3_column_blob(raw, i));
                rows->addBytes(detail::RawRows::Blob, bytes, sqlite3_column_bytes(raw, i));
                break;
            }
            case SQLITE_NULL:
                rows->addNull();
                break;
            default: {
                const char* chars = reinterpret_cast<const char*>(sqlite3_column_text(raw, i));
                rows->addBytes(detail::RawRows::Text, chars, sqlite3_column_bytes(raw, i));
                break;
            }
            }
        }
        rows->endRow();
    }
    // The statement is finished here, before anything else runs, so it holds no lock.
    statement.reset();
    data->raw = rows;
    declareTypes(data->columns, knownTypes);
    return data;
}

} // namespace platform
