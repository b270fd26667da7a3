// The table's schema as the connection caches it: the primary-key column (looked up once and
// kept) and each column's type code, read from the database's column listing the first time a
// type is asked for.
#include "binding/connection/TableConnection.h"

#include "binding/connection/TableConnectionSupport.h"
#include "platform/database/Database.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/PostgreSQLDatabase.h"
#include "platform/database/RowSet.h"
#include "platform/database/SQLiteDatabase.h"
#include "platform/ui/MessageBox.h"

namespace BindKit {

using connectionsupport::sameText;
using platform::DatabaseException;

// The found name is cached, and an empty cache means it has not been found yet. A failed lookup
// therefore shows its message and returns an empty string again on every call.
QString TableConnection::PrimaryKeyColumn() {
    if (!m_primaryKeyColumnName.isEmpty())
        return m_primaryKeyColumnName;
    if (Table.isEmpty())
        throw DatabaseException(QStringLiteral("The primary key cannot be found without a Table."));
    try {
        // PostgreSQL lists the named schema only when it is given; elsewhere the bare name
        // finds the table in the connection's own database.
        const bool postgres = dynamic_cast<platform::PostgreSQLDatabase*>(Connection.get()) != nullptr;
        std::shared_ptr<platform::RowSet> columns =
            database().TableColumns(postgres ? Table : TableNameWithoutSchema());
        // The first listed column marked primary is taken, so with a key of several columns only
        // that one is used.
        for (const platform::DatabaseRow& row : *columns) {
            if (row.Column(QStringLiteral("IsPrimary")).BooleanValue()) {
                m_primaryKeyColumnName = row.Column(QStringLiteral("ColumnName")).StringValue();
                return m_primaryKeyColumnName;
            }
        }
        // Thrown inside the try, so it ends in the message box and an empty return.
        throw DatabaseException(QStringLiteral("The ") + Table + QStringLiteral(" table has no primary key column."));
    } catch (const DatabaseException&) {
        platform::MessageBox(QStringLiteral("Error: The primary key for ") + Table +
                             QStringLiteral(" could not be determined."));
        return {};
    }
}

QString TableConnection::TableNameWithoutSchema() const {
    // Splits at the first dot: "sales.orders" gives "orders", and "a.b.c" gives "b.c".
    const qsizetype dot = Table.indexOf(QLatin1Char('.'));
    return dot < 0 ? Table : Table.mid(dot + 1);
}

// Appends to m_tableColumns without clearing it. The column id is kept only for SQLite, with
// hasCid marking that it is set. If the listing fails partway, the entries already appended stay.
void TableConnection::CacheTableColumnInfo() {
    try {
        const bool sqlite = dynamic_cast<platform::SQLiteDatabase*>(Connection.get()) != nullptr;
        std::shared_ptr<platform::RowSet> columns = database().TableColumns(Table);
        for (const platform::DatabaseRow& row : *columns) {
            TableColumnEntry entry;
            entry.ColumnName = row.Column(QStringLiteral("ColumnName")).StringValue();
            entry.FieldType = row.Column(QStringLiteral("FieldType")).IntegerValue();
            entry.IsPrimary = row.Column(QStringLiteral("IsPrimary")).BooleanValue();
            entry.NotNull = row.Column(QStringLiteral("NotNull")).BooleanValue();
            entry.Length = row.Column(QStringLiteral("Length")).IntegerValue();
            if (sqlite) {
                entry.cid = row.Column(QStringLiteral("cid")).StringValue();
                entry.hasCid = true;
            }
            m_tableColumns.append(entry);
        }
    } catch (const DatabaseException&) {
        platform::MessageBox(QStringLiteral("Error getting table columns."));
    }
}

// Fills the cache only while it is empty, so a listing that failed before adding anything is read
// again on the next call.
qint64 TableConnection::TableColumnType(const QString& column) {
    if (m_tableColumns.isEmpty())
        CacheTableColumnInfo();
    for (const TableColumnEntry& entry : std::as_const(m_tableColumns)) {
        if (sameText(entry.ColumnName, column))
            return entry.FieldType;
    }
    // A column not in the listing gets type 0.
    return 0;
}

} // namespace BindKit
