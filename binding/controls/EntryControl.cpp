/*
 * Forwards an entry control's change to its connection's row-change check, when bound.
 */
#include "binding/controls/EntryControl.h"

#include "binding/connection/TableConnection.h"

namespace BindKit {

void notifyRowChange(TableConnection* connection) {
    if (connection)
        connection->CheckForRowChange();
}

} // namespace BindKit
