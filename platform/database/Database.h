#pragma once

#include "platform/database/DatabaseException.h"
#include "platform/database/DatabaseRow.h"
#include "platform/database/PreparedStatement.h"
#include "platform/database/RowSet.h"

#include <QString>
#include <QVariant>
#include <memory>

class QSqlDatabase;
class QSqlError;
class QSqlRecord;

namespace platform {

class DatabaseLink;
namespace detail {
class RowData;
struct ColumnInfo;
} // namespace detail

// A connection to one database, over QtSql. The kinds are SQLiteDatabase,
// PostgreSQLDatabase, MySQLCommunityServer (MySQL and MariaDB) and ODBCDatabase. Pass them
// around as std::shared_ptr<platform::Database>. Each object has a QtSql connection of its
// own, which Close() and the destructor remove; row sets and prepared statements made from
// it stay safe to hold afterwards (using them then raises DatabaseException).
//
// Every failure raises DatabaseException with the driver's error number and message.
// Values travel as QVariant and are always bound, never spliced into the SQL text.
class Database {
public:
    virtual ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Login data of the server kinds (SQLite ignores them): plain settings read at Connect.
    QString Host;
    QString DatabaseName;
    QString UserName;
    QString Password;

    // Opens the connection. On failure raises DatabaseException and the object stays not
    // connected. Connecting a connected object closes it first.
    virtual void Connect();
    bool IsConnected() const;
    // Closes the connection; an open transaction is rolled back by the database. Closing a
    // closed object does nothing.
    void Close();

    // Runs a query and returns all its rows. values are bound to the placeholders in order
    // ("?"; on PostgreSQL "$1", "$2", ... or "?").
    std::shared_ptr<RowSet> SelectSQL(const QString& sql, const QVariantList& values = {});
    // Runs a query like SelectSQL but keeps only the result columns named in columns (case
    // ignored), in the result's order; the others are not read from the database at all. For
    // a caller that shows a few columns of a long result.
    std::shared_ptr<RowSet> SelectSQLColumns(const QString& sql, const QStringList& columns,
                                             const QVariantList& values = {});
    // Runs a statement that returns no rows.
    void ExecuteSQL(const QString& sql, const QVariantList& values = {});
    // Prepares a statement for binding; the object is the kind's prepared statement.
    std::shared_ptr<PreparedStatement> Prepare(const QString& sql);

    // A second BeginTransaction while one is open is refused by the database.
    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();

    // The columns of a table, one row each in table order, with the columns "ColumnName"
    // (text), "FieldType" (the type code, ColumnType.h), "IsPrimary" (boolean), "NotNull"
    // (boolean), "Length" (the declared size, 0 when none) and "cid" (position from 0).
    // The table may carry a schema in front ("main.Readings", "sales.orders"). A table that
    // does not exist raises DatabaseException.
    std::shared_ptr<RowSet> TableColumns(const QString& table);
    // The tables of the database, one row each with the column "TableName".
    std::shared_ptr<RowSet> Tables();
    // Inserts the row's columns into the table (an INSERT with bound values; a row without
    // columns inserts the table's defaults).
    void AddRow(const QString& table, const DatabaseRow& row);

    // An identifier as the SQL of this kind writes it safely: a plain name stays as the
    // database would read it unquoted, anything else is quoted; "schema.table" is quoted
    // part by part.
    QString quoteIdentifier(const QString& name) const;

protected:
    Database();

    // The QtSql driver: "QSQLITE", "QPSQL", "QMYSQL", "QODBC".
    virtual QString driverName() const = 0;
    // Sets the connection's options before it opens.
    virtual void configure(QSqlDatabase& connection) = 0;
    // Runs after the connection has opened; raising here fails Connect.
    virtual void afterOpen() {}
    // Rewrites the SQL and its values into "?" placeholders in the order QtSql binds them.
    virtual QString placeholderSql(const QString& sql, QVariantList& values) const;
    // The kind's prepared statement.
    virtual std::shared_ptr<PreparedStatement> makeStatement(const QString& sql) = 0;
    // The kind's column listing of one table (schema may be empty).
    virtual std::shared_ptr<RowSet> listColumns(const QString& schema, const QString& table) = 0;
    virtual std::shared_ptr<RowSet> listTables() = 0;
    // Fills in what the kind can tell of each result column: its declared type's code and
    // the table it comes from.
    virtual void describeColumns(const QSqlRecord& record, QList<detail::ColumnInfo>& columns);
    // The type codes of a result's columns as the server itself describes them, read from the
    // client library's own result behind the driver's handle (QSqlResult::handle()) before any
    // row is fetched; -1 where it says nothing. They take precedence over describeColumns.
    virtual QList<int> serverColumnTypes(const QVariant& resultHandle) const;
    // Runs a query (SQL and values as placeholderSql left them) through the kind's own client
    // library and returns its finished rows with their columns described, or null to have
    // QtSql run it. Failures raise DatabaseException as errorFrom would make it. With keep, only
    // the columns it names are read (detail::keptColumns).
    virtual std::shared_ptr<detail::RowData> selectDirect(const QString& sql, const QVariantList& values,
                                                          const QStringList* keep) {
        Q_UNUSED(sql);
        Q_UNUSED(values);
        Q_UNUSED(keep);
        return nullptr;
    }
    // The exception for a QtSql error of this kind.
    virtual DatabaseException errorFrom(const QSqlError& error) const;
    // How the kind quotes one identifier part.
    virtual QString quotePart(const QString& part) const;
    // The SQL that inserts a row without values.
    virtual QString insertDefaultsSql(const QString& quotedTable) const;

    // Runs SQL, returning its rows (wantRows) or nothing; with keep, only the columns it names.
    std::shared_ptr<RowSet> run(const QString& sql, const QVariantList& values, bool wantRows,
                                const QStringList* keep = nullptr);
    // A row set built from column names and rows, for listings.
    static std::shared_ptr<RowSet> makeRowSet(const QStringList& names, const QList<int>& types,
                                              const QList<QVariantList>& rows);
    QString connectionName() const { return m_connectionName; }
    std::shared_ptr<DatabaseLink> link() const { return m_link; }

private:
    friend class PreparedStatement;
    friend class RowSet;
    void requireConnection() const;
    // Writes the edited columns of a row set's edited row back to its table.
    void saveRow(detail::RowData& data);
    // The table's primary-key columns, in key order.
    QStringList primaryKeyColumns(const QString& table);

    QString m_connectionName;
    bool m_connected = false;
    std::shared_ptr<DatabaseLink> m_link;
};

} // namespace platform
