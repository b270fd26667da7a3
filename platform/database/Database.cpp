/*
 * Runs SQL over a named QtSql connection, turns results into RowSet objects and writes single
 * edited rows back with UPDATE. Connect registers and opens the connection, and every query method
 * afterwards checks m_connected first. run is the one path for statements: the text goes through
 * placeholderSql, then selectDirect is tried before a QSqlQuery. Column codes come from
 * describeColumns and serverColumnTypes, and saveRow builds its statement from the table, origin
 * names and original key values held in the RowData.
 */
#include "platform/database/Database.h"

#include "platform/database/ColumnType.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/DatabaseLink.h"
#include "platform/database/RowData.h"
#include "platform/database/SqlErrors.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <algorithm>
#include <atomic>

namespace platform {

namespace {

// Gives each instance its own connection name, since QtSql registers connections process-wide by
// name; it is atomic so instances built on different threads still get distinct numbers.
std::atomic<quint64> connectionCounter{0};

// A NULL from the driver still carries its column type; turning it into an invalid QVariant stores
// every NULL the same way in the rows.
QVariant normalised(const QVariant& value) {
    return value.isNull() ? QVariant() : value;
}

} // namespace

Database::Database()
    : m_connectionName(QStringLiteral("tidemark-database-%1").arg(++connectionCounter)),
      m_link(std::make_shared<DatabaseLink>()) {
    // Row sets keep this link, and the destructor clears its pointer, so a row set that outlives
    // the Database holds null rather than a freed object.
    m_link->database = this;
}

Database::~Database() {
    m_link->database = nullptr;
    // Close() is not virtual-dispatched here on purpose: it only touches QtSql state.
    Close();
}

void Database::Connect() {
    // Closing first lets Connect be called again: the old connection under the same name is
    // removed before a new one is added.
    Close();
    {
        // The inner scope ends every QSqlDatabase handle before m_connected is set, because
        // removeDatabase expects no handle to remain. For the same reason each failure branch
        // empties connection before removing it.
        QSqlDatabase connection = QSqlDatabase::addDatabase(driverName(), m_connectionName);
        if (!connection.isValid()) {
            connection = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            throw DatabaseException(QStringLiteral("The database driver %1 is not available.").arg(driverName()));
        }
        configure(connection);
        if (!connection.open()) {
            // The error is read while the connection is still registered, then thrown once it is
            // removed.
            const DatabaseException error = errorFrom(connection.lastError());
            connection = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            throw error;
        }
    }
    // Set before afterOpen so that its statements pass requireConnection; if afterOpen throws, the
    // connection is closed again and the error passed on.
    m_connected = true;
    try {
        afterOpen();
    } catch (...) {
        Close();
        throw;
    }
}

bool Database::IsConnected() const {
    return m_connected;
}

void Database::Close() {
    // With nothing registered, as after a failed Connect, closing only clears the flag.
    if (!QSqlDatabase::contains(m_connectionName)) {
        m_connected = false;
        return;
    }
    {
        QSqlDatabase connection = QSqlDatabase::database(m_connectionName, false);
        connection.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connected = false;
}

void Database::requireConnection() const {
    if (!m_connected)
        throw DatabaseException(QStringLiteral("The database is not connected."));
}

DatabaseException Database::errorFrom(const QSqlError& error) const {
    return databaseExceptionFrom(error);
}

// This hook may rewrite the text and the bound list together; here neither changes.
QString Database::placeholderSql(const QString& sql, QVariantList&) const {
    return sql;
}

// Sets each column's source table and, for the listed Qt types, its code; other types leave the
// code as it was (-1 from run). Only as many columns as both the record and the list hold are
// touched.
void Database::describeColumns(const QSqlRecord& record, QList<detail::ColumnInfo>& columns) {
    for (int i = 0; i < record.count() && i < columns.size(); ++i) {
        const QSqlField field = record.field(i);
        columns[i].table = field.tableName();
        switch (field.metaType().id()) {
        case QMetaType::Int:
            columns[i].declaredType = ColumnType::Integer;
            break;
        case QMetaType::LongLong:
            columns[i].declaredType = ColumnType::Int64;
            break;
        case QMetaType::Double:
            columns[i].declaredType = ColumnType::Double;
            break;
        case QMetaType::Bool:
            columns[i].declaredType = ColumnType::Boolean;
            break;
        case QMetaType::QString:
            columns[i].declaredType = ColumnType::String;
            break;
        case QMetaType::QByteArray:
            columns[i].declaredType = ColumnType::LongVarBinary;
            break;
        case QMetaType::QDate:
            columns[i].declaredType = ColumnType::Date;
            break;
        case QMetaType::QTime:
            columns[i].declaredType = ColumnType::Time;
            break;
        case QMetaType::QDateTime:
            columns[i].declaredType = ColumnType::TimeStamp;
            break;
        default:
            break;
        }
    }
}

// No server types here; run skips an empty list and negative entries, keeping describeColumns'
// codes.
QList<int> Database::serverColumnTypes(const QVariant&) const {
    return {};
}

// The common path of every statement. When keep is given, rows hold only the kept values and the
// column list is cut to match, so value i and column i stay aligned.
std::shared_ptr<RowSet> Database::run(const QString& sql, const QVariantList& values, bool wantRows,
                                      const QStringList* keep) {
    requireConnection();
    QVariantList bound = values;
    const QString text = placeholderSql(sql, bound);

    if (wantRows) {
        // selectDirect may return the rows by its own means; a null result sends the statement
        // down the QSqlQuery path below.
        if (std::shared_ptr<detail::RowData> direct = selectDirect(text, bound, keep)) {
            direct->sql = sql;
            direct->database = m_link;
            return std::shared_ptr<RowSet>(new RowSet(direct));
        }
    }

    auto data = std::make_shared<detail::RowData>();
    QSqlRecord record;
    QList<int> serverTypes;
    QList<int> kept;
    {
        QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
        query.setForwardOnly(true);
        bool ok = false;
        // Without values the text is executed directly, with no prepare step.
        if (bound.isEmpty()) {
            ok = query.exec(text);
        } else {
            ok = query.prepare(text);
            if (ok) {
                for (const QVariant& value : bound)
                    query.addBindValue(value);
                ok = query.exec();
            }
        }
        if (!ok)
            throw errorFrom(query.lastError());
        if (!wantRows)
            return nullptr;

        record = query.record();
        // Asked before the first row is fetched: a driver may replace its result as rows arrive.
        serverTypes = serverColumnTypes(query.result()->handle());
        for (int i = 0; i < record.count(); ++i)
            data->columns.append(detail::ColumnInfo{record.fieldName(i), -1, {}, record.fieldName(i)});
        kept = detail::keptColumns(data->columns, keep);
        while (query.next()) {
            QVariantList row;
            row.reserve(kept.size());
            for (int i : kept)
                row.append(normalised(query.value(i)));
            data->rows.append(row);
        }
        // A failure part-way through the rows (a busy store, for one) must not pass for the end.
        if (query.lastError().isValid())
            throw errorFrom(query.lastError());
        // The statement is finished before anything else runs, so it holds no lock.
    }
    describeColumns(record, data->columns);
    // Server-reported codes override those from describeColumns wherever they are not negative.
    for (int i = 0; i < serverTypes.size() && i < data->columns.size(); ++i)
        if (serverTypes[i] >= 0)
            data->columns[i].declaredType = serverTypes[i];
    // Example: a five-column query kept to two leaves two ColumnInfo entries, in the order kept
    // lists them.
    if (kept.size() != data->columns.size()) {
        QList<detail::ColumnInfo> keptInfo;
        for (int i : kept)
            keptInfo.append(data->columns[i]);
        data->columns = keptInfo;
    }
    data->sql = sql;
    data->database = m_link;
    return std::shared_ptr<RowSet>(new RowSet(data));
}

std::shared_ptr<RowSet> Database::SelectSQL(const QString& sql, const QVariantList& values) {
    return run(sql, values, true);
}

std::shared_ptr<RowSet> Database::SelectSQLColumns(const QString& sql, const QStringList& columns,
                                                   const QVariantList& values) {
    return run(sql, values, true, &columns);
}

void Database::ExecuteSQL(const QString& sql, const QVariantList& values) {
    run(sql, values, false);
}

std::shared_ptr<PreparedStatement> Database::Prepare(const QString& sql) {
    requireConnection();
    // The statement is compiled once here, so a faulty statement fails at Prepare.
    QVariantList noValues;
    // The rewritten text is only checked here; makeStatement receives the original sql, and the
    // checking query is gone before that call.
    const QString text = placeholderSql(sql, noValues);
    {
        QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
        if (!query.prepare(text))
            throw errorFrom(query.lastError());
    }
    return makeStatement(sql);
}

void Database::BeginTransaction() {
    requireConnection();
    QSqlDatabase connection = QSqlDatabase::database(m_connectionName, false);
    if (!connection.transaction())
        throw errorFrom(connection.lastError());
}

void Database::CommitTransaction() {
    requireConnection();
    QSqlDatabase connection = QSqlDatabase::database(m_connectionName, false);
    if (!connection.commit())
        throw errorFrom(connection.lastError());
}

void Database::RollbackTransaction() {
    requireConnection();
    QSqlDatabase connection = QSqlDatabase::database(m_connectionName, false);
    if (!connection.rollback())
        throw errorFrom(connection.lastError());
}

std::shared_ptr<RowSet> Database::TableColumns(const QString& table) {
    requireConnection();
    // The name is split at the first dot: "main.people" gives schema main and table people,
    // "people" gives an empty schema, and "a.b.c" gives schema a with table "b.c".
    const int dot = table.indexOf(QLatin1Char('.'));
    const QString schema = dot < 0 ? QString() : table.left(dot);
    const QString name = dot < 0 ? table : table.mid(dot + 1);
    auto columns = listColumns(schema, name);
    if (!columns || columns->RowCount() == 0)
        throw DatabaseException(QStringLiteral("no such table: %1").arg(table));
    return columns;
}

std::shared_ptr<RowSet> Database::Tables() {
    requireConnection();
    return listTables();
}

QString Database::quotePart(const QString& part) const {
    QString quoted = part;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString Database::quoteIdentifier(const QString& name) const {
    // Each dot-separated part is quoted only when it is not a plain identifier, so main.my table
    // becomes main."my table". A dot always splits the name.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QStringList parts;
    for (const QString& part : name.split(QLatin1Char('.')))
        parts.append(plain.match(part).hasMatch() ? part : quotePart(part));
    return parts.join(QLatin1Char('.'));
}

QString Database::insertDefaultsSql(const QString& quotedTable) const {
    return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedTable);
}

void Database::AddRow(const QString& table, const DatabaseRow& row) {
    requireConnection();
    const QString quotedTable = quoteIdentifier(table);
    // A row with no columns inserts a row of defaults through insertDefaultsSql.
    if (row.ColumnCount() == 0) {
        run(insertDefaultsSql(quotedTable), {}, false);
        return;
    }
    QStringList names, placeholders;
    QVariantList values;
    // One ? per column, with the values bound in the same order as the names.
    for (int i = 0; i < row.ColumnCount(); ++i) {
        const DatabaseColumn column = row.ColumnAt(i);
        names.append(quoteIdentifier(column.Name()));
        placeholders.append(QStringLiteral("?"));
        values.append(column.Value());
    }
    run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(quotedTable, names.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))),
        values, false);
}

// Builds a detached row set from plain lists: a missing type gives -1, and no sql or database link
// is set.
std::shared_ptr<RowSet> Database::makeRowSet(const QStringList& names, const QList<int>& types,
                                             const QList<QVariantList>& rows) {
    auto data = std::make_shared<detail::RowData>();
    for (int i = 0; i < names.size(); ++i)
        data->columns.append(detail::ColumnInfo{names[i], types.value(i, -1), {}, {}});
    data->rows = rows;
    return std::shared_ptr<RowSet>(new RowSet(data));
}

// Goes through TableColumns, so an unknown table throws; keys come in the order the column list
// gives them.
QStringList Database::primaryKeyColumns(const QString& table) {
    QStringList keys;
    auto columns = TableColumns(table);
    for (const DatabaseRow& column : *columns)
        if (column.Column(QStringLiteral("IsPrimary")).BooleanValue())
            keys.append(column.Column(QStringLiteral("ColumnName")).StringValue());
    return keys;
}

// Writes the edit row back with one UPDATE of just the changed columns. The key is the table's
// primary key if the row set holds all of its columns, else a rowid alias. The WHERE clause uses
// the original key values, so a row whose key was edited is still found.
void Database::saveRow(detail::RowData& data) {
    requireConnection();
    // The table: where the edited values come from, as the driver reports it, else the one
    // table the query reads.
    QString table;
    for (int column : data.changed) {
        const QString from = data.columns[column].table;
        if (from.isEmpty())
            continue;
        // The comparison ignores case, so People and people count as one table.
        if (!table.isEmpty() && table.compare(from, Qt::CaseInsensitive) != 0)
            throw DatabaseException(
                QStringLiteral("The row cannot be saved: its columns come from more than one table."));
        table = from;
    }
    if (table.isEmpty()) {
        // Matches only a single, optionally schema-qualified name after FROM: "SELECT * FROM
        // people WHERE age > 3" gives people, while a join or a comma list gives no table.
        static const QRegularExpression from(
            QStringLiteral(
                "\\bFROM\\s+([A-Za-z_][A-Za-z0-9_]*(?:\\.[A-Za-z_][A-Za-z0-9_]*)?)\\s*(?:$|WHERE\\b|ORDER\\b|"
                "LIMIT\\b|GROUP\\b|;)"),
            QRegularExpression::CaseInsensitiveOption);
        const auto match = from.match(data.sql.trimmed());
        if (match.hasMatch())
            table = match.captured(1);
    }
    if (table.isEmpty())
        throw DatabaseException(QStringLiteral("The row cannot be saved: the table it comes from is not known."));

    // The origin name is preferred over the display name, so an aliased column updates its real
    // column.
    auto columnName = [&](int column) {
        const detail::ColumnInfo& info = data.columns[column];
        return info.origin.isEmpty() ? info.name : info.origin;
    };
    auto findColumn = [&](const QString& name) {
        for (int i = 0; i < data.columns.size(); ++i)
            if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };

    QStringList keyNames = primaryKeyColumns(table);
    QList<int> keyColumns;
    // Key names match columns case-insensitively; if any key column is missing, the whole key is
    // dropped.
    for (const QString& key : keyNames) {
        const int column = findColumn(key);
        if (column < 0) {
            keyColumns.clear();
            break;
        }
        keyColumns.append(column);
    }
    if (keyNames.isEmpty() || keyColumns.isEmpty()) {
        keyNames.clear();
        keyColumns.clear();
        // The first of these SQLite row id names present in the row set serves as the key.
        for (const QString& rowid : {QStringLiteral("rowid"), QStringLiteral("_rowid_"), QStringLiteral("oid")}) {
            const int column = data.find(rowid);
            if (column >= 0) {
                keyNames.append(rowid);
                keyColumns.append(column);
                break;
            }
        }
    }
    if (keyColumns.isEmpty())
        throw DatabaseException(
            QStringLiteral("The row cannot be saved: the row set does not hold the primary key of %1.").arg(table));

    QStringList assignments, conditions;
    QVariantList values;
    // Sorted so the assignments follow column order. Example: changed columns 2 (age) and 1
    // (name), with key id in column 0, give UPDATE people SET name = ?, age = ? WHERE id = ?,
    // bound to row[1], row[2] and the original id.
    QList<int> changed(data.changed.begin(), data.changed.end());
    std::sort(changed.begin(), changed.end());
    const QVariantList row = data.rowValues(data.editRow);
    for (int column : changed) {
        assignments.append(quoteIdentifier(columnName(column)) + QStringLiteral(" = ?"));
        values.append(row[column]);
    }
    for (int i = 0; i < keyColumns.size(); ++i) {
        conditions.append(quoteIdentifier(keyNames[i]) + QStringLiteral(" = ?"));
        values.append(data.originalValues.value(keyColumns[i]));
    }
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(quoteIdentifier(table), assignments.join(QStringLiteral(", ")),
                                 conditions.join(QStringLiteral(" AND ")));

    // The statement passes through the same placeholder rewrite as run.
    QVariantList bound = values;
    const QString text = placeholderSql(sql, bound);
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.prepare(text))
        throw errorFrom(query.lastError());
    for (const QVariant& value : bound)
        query.addBindValue(value);
    if (!query.exec())
        throw errorFrom(query.lastError());
    // Saving a row that is no longer in the table must not pass for a success.
    if (query.numRowsAffected() == 0)
        throw DatabaseException(QStringLiteral("The row cannot be saved: it is no longer in %1.").arg(table));
}

} // namespace platform
