#pragma once

#include "platform/database/DatabaseColumn.h"

#include <QStringList>
#include <QVariant>
#include <memory>

namespace platform {

// A row of named values that belongs to no table yet: what Database::AddRow inserts, and
// what iterating a RowSet hands out (a copy of each row). A handle: copies share the same
// columns; DatabaseRow() makes a new, empty row.
class DatabaseRow {
public:
    DatabaseRow();

    // The column of that name, compared ignoring case. Reading a column the row does not
    // hold gives a null value; writing one adds it to the row, in the order of first write.
    DatabaseColumn Column(const QString& name) const;
    // The column at a position from 0; raises DatabaseException outside the row.
    DatabaseColumn ColumnAt(int index) const;
    int ColumnCount() const;
    bool HasColumn(const QString& name) const;
    QStringList ColumnNames() const;

private:
    friend class RowSet;
    friend class Database;
    explicit DatabaseRow(std::shared_ptr<detail::RowData> data);
    std::shared_ptr<detail::RowData> m_data;
};

} // namespace platform
