#pragma once

#include <QString>
#include <functional>

namespace BindKit {

class TableConnection;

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

} // namespace BindKit
