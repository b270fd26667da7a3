#pragma once

#include <QList>
#include <QString>

namespace BindKit {

class TableConnection;

// The connection a command control binds to: the first one for an empty table name, else the
// first whose Table equals table as a whole (letter case ignored, no schema removed); nullptr
// when there is none.
TableConnection* connectionForTable(const QList<TableConnection*>& connections, const QString& table);

} // namespace BindKit
