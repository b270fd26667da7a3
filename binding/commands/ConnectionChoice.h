#pragma once

#include <QList>
#include <QString>

namespace BindKit {

class TableConnection;

// The connection a command control binds to: the first one for an empty table name, else the
// first whose Table equals table as a whole (letter case ignored, no schema removed); nullptr
// when there is none.
TableConnection* connectionForTable(const QList<TableConnection*>& connections, const QString& table);

// The Bind every command control shares: a control that has its Connector keeps it; else it
// takes the connection chosen for its Table and hands itself to that connection through
// registerWith. A control for whose table there is no connection stays unbound.
template <class Control, class Register>
void bindCommandControl(Control& control, const QList<TableConnection*>& connections, Register registerWith) {
    if (control.Connector)
        return;
    TableConnection* chosen = connectionForTable(connections, control.Table);
    if (!chosen)
        return;
    control.Connector = chosen;
    registerWith(chosen);
}

} // namespace BindKit
