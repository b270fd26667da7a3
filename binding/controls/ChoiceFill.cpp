/*
 * Fills choice controls and reports their failures. databaseOf gives the bound connection's
 * database, or throws NilObjectException when the connection or its database is missing.
 * distinctValuesSQL builds a SELECT DISTINCT statement sorted on the column, with both names
 * quoted by that database. fillFromDistinctValues runs the statement and hands each row's column
 * text to add.
 */
#include "binding/controls/ChoiceFill.h"

#include "binding/connection/TableConnection.h"
#include "platform/core/RuntimeException.h"
#include "platform/core/System.h"
#include "platform/database/Database.h"
#include "platform/ui/MessageBox.h"

namespace BindKit {

namespace {
platform::Database& databaseOf(TableConnection* connection) {
    if (!connection)
        throw platform::NilObjectException(QStringLiteral("The control is not bound to a table connection."));
    if (!connection->Connection)
        throw platform::NilObjectException(QStringLiteral("The table connection has no database."));
    return *connection->Connection;
}
} // namespace

QString distinctValuesSQL(TableConnection* connection, const QString& table, const QString& column) {
    const platform::Database& db = databaseOf(connection);
    const QString quotedColumn = db.quoteIdentifier(column);
    return QStringLiteral("SELECT DISTINCT ") + quotedColumn + QStringLiteral(" FROM ") + db.quoteIdentifier(table) +
           QStringLiteral(" ORDER BY ") + quotedColumn;
}

void fillFromDistinctValues(TableConnection* connection, const QString& table, const QString& column,
                            const std::function<void(const QString&)>& add) {
    platform::Database& db = databaseOf(connection);
    const std::shared_ptr<platform::RowSet> rows = db.SelectSQL(distinctValuesSQL(connection, table, column));
    // A query that returns no row set ends the fill without calling add.
    if (!rows)
        return;
    for (const platform::DatabaseRow& row : *rows)
        add(row.Column(column).StringValue());
}

void reportControlError(const std::function<QString()>& handler, const QString& defaultText) {
    const QString text = handler ? handler() : defaultText;
    // Empty text from the handler or the default suppresses the beep as well as the message.
    if (text.isEmpty())
        return;
    platform::Beep();
    platform::MessageBox(text);
}

} // namespace BindKit
