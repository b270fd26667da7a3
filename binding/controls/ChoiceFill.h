#pragma once

#include "binding/connection/TableConnection.h"
#include "platform/database/DatabaseException.h"

#include <QString>
#include <functional>

namespace BindKit {

// Reads the distinct values of column in table through the connection's database, in
// ascending order, and hands each to add as text. Names are quoted as identifiers (a
// "schema.table" name is quoted part by part). Raises DatabaseException when the query fails
// and NilObjectException when there is no connection or database.
void fillFromDistinctValues(TableConnection* connection, const QString& table, const QString& column,
                            const std::function<void(const QString& value)>& add);

// The statement fillFromDistinctValues runs, for the connection's database kind.
QString distinctValuesSQL(TableConnection* connection, const QString& table, const QString& column);

// Reports a failure the way the kit's controls share: a window handler's non-empty text is
// shown after a beep, its empty text shows nothing; without a handler the beep and
// defaultText. An empty defaultText without a handler shows nothing either.
void reportControlError(const std::function<QString()>& handler, const QString& defaultText);

// The fill every choice control shares: once the control is bound to a connection with a
// database, its AutoPopulateTable and AutoPopulateColumn default to its Table and Column,
// prepare runs, and each distinct value of that column goes to add; a failed query is
// reported through the control's Error event. False when there was nothing to read yet.
template <class Control>
bool populateChoices(Control& control, const std::function<void()>& prepare,
                     const std::function<void(const QString& value)>& add) {
    if (!control.Connector || !control.Connector->Connection)
        return false;
    if (control.AutoPopulateTable.isEmpty())
        control.AutoPopulateTable = control.Table;
    if (control.AutoPopulateColumn.isEmpty())
        control.AutoPopulateColumn = control.Column;
    try {
        if (prepare)
            prepare();
        fillFromDistinctValues(control.Connector, control.AutoPopulateTable, control.AutoPopulateColumn, add);
    } catch (const platform::DatabaseException&) {
        reportControlError(control.Error, QStringLiteral("An error occurred attempted to populate the ") +
                                              control.DisplayNameValue() + QStringLiteral(" menu."));
    }
    return true;
}

} // namespace BindKit
