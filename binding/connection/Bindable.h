#pragma once

#include <QList>

namespace BindKit {

class TableConnection;

// The contract of the kit's command controls (search field, result list, editing and
// navigation buttons, toolbar). A binding pass hands every carrier the window's connections;
// the carrier picks one and registers itself there. Bind is called again and again, so a
// carrier whose Connector is already set does nothing.
class Bindable {
public:
    virtual ~Bindable() = default;

    // connections: every table connection on the window, in the window's order.
    virtual void Bind(const QList<TableConnection*>& connections) = 0;
};

} // namespace BindKit
