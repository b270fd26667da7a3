#pragma once

#include "binding/connection/BindableWithData.h"
#include "binding/connection/KitFunctions.h"

#include <QList>
#include <QString>

namespace BindKit {

class TableConnection;

// Tells a connection that one of its entry controls changed its value; nothing without one.
void notifyRowChange(TableConnection* connection);

// What every bound entry control shares: the five settings and the binding contract. Base is
// the platform control the kit control extends (the kit control is a subclass of it, so the
// connection can tell controls apart by class). HasValue is the one operation each control
// answers by its own rule.
template <class Base> class EntryControl : public Base, public BindableWithData {
public:
    using Base::Base;

    QString Table;                        // empty: the window's first connection; a schema prefix is dropped
    QString Column;                       // empty: the control's name
    TableConnection* Connector = nullptr; // set once, by binding
    bool Mandatory = false;               // a row cannot be saved while this control has no value
    QString DisplayName;                  // the name used in messages; empty: the control's name

    void Bind(const QList<TableConnection*>& connections) override { BindControl(this, connections); }
    void AssignColumnName(const QString& name) override { Column = name; }
    QString ColumnName() const override { return Column; }
    QString TableName() const override { return Table; }
    void AssignTableName(const QString& name) override { Table = name; }
    TableConnection* TableConnectionInstance() const override { return Connector; }
    void AssignTableConnectionInstance(TableConnection* connection) override { Connector = connection; }
    bool IsMandatory() const override { return Mandatory; }
    QString DisplayNameValue() const override { return DisplayName.isEmpty() ? this->Name() : DisplayName; }

protected:
    // After the window heard of a change: the connection compares its controls with the row.
    void reportChangeToConnection() { notifyRowChange(Connector); }
};

} // namespace BindKit
