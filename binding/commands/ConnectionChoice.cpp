/*
 * An empty name takes the first entry even when it is null; otherwise null entries are skipped and
 * the first case-insensitive match wins.
 */
#include "binding/commands/ConnectionChoice.h"

#include "binding/connection/TableConnection.h"

namespace BindKit {

TableConnection* connectionForTable(const QList<TableConnection*>& connections, const QString& table) {
    if (table.isEmpty())
        return connections.isEmpty() ? nullptr : connections.first();
    for (TableConnection* connection : connections) {
        if (connection && connection->Table.compare(table, Qt::CaseInsensitive) == 0)
            return connection;
    }
    return nullptr;
}

} // namespace BindKit
