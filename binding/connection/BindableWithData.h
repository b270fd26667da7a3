#pragma once

#include <QList>
#include <QString>

namespace BindKit {

class TableConnection;

// The contract of the kit's entry controls: the controls that show and edit one column of
// the loaded row. The binding pass calls Bind; BindControl uses the column, table and
// connection accessors; saving asks IsMandatory, HasValue and DisplayNameValue. The order of
// the operations is part of the contract.
class BindableWithData {
public:
    virtual ~BindableWithData() = default;

    // Passes the control and the window's connections to BindKit::BindControl (choice controls
    // then fill their rows). Harmless when repeated.
    virtual void Bind(const QList<TableConnection*>& connections) = 0;
    virtual void AssignColumnName(const QString& name) = 0;
    virtual QString ColumnName() const = 0;
    virtual QString TableName() const = 0;
    virtual void AssignTableName(const QString& name) = 0;
    virtual TableConnection* TableConnectionInstance() const = 0;
    virtual void AssignTableConnectionInstance(TableConnection* connection) = 0;
    virtual bool IsMandatory() const = 0;
    // Whether the control holds a value that satisfies a mandatory column.
    virtual bool HasValue() const = 0;
    // DisplayName when it is not empty, else the control's name on the window.
    virtual QString DisplayNameValue() const = 0;
};

} // namespace BindKit
