#pragma once

#include "platform/database/ColumnType.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <memory>

namespace platform {

class DatabaseLink;

namespace detail {

// What the layer knows of one column of a result or a row.
struct ColumnInfo {
    QString name;
    // The declared type's code, or -1 when the database reported none (the value decides).
    int declaredType = -1;
    // The table and the table's own column name the value comes from, where known.
    QString table;
    QString origin;
};

// The storage behind RowSet, DatabaseRow and the DatabaseColumn handles onto them.
class RowData {
public:
    QList<ColumnInfo> columns;
    QList<QVariantList> rows;

    // Row sets only: the cursor (-1 before the first row, rows.size() after the last), the
    // query that made them and the database to write edits back to.
    bool isRowSet = false;
    qint64 current = 0;
    bool closed = false;
    QString sql;
    std::shared_ptr<DatabaseLink> database;

    // Edit mode of a row set: the row being edited, its values before the edit and the
    // columns written since.
    bool editing = false;
    qint64 editRow = -1;
    QVariantList originalValues;
    QSet<int> changed;

    // The column of that name, ignoring case; -1 when none.
    int find(const QString& name) const;
    bool hasCurrentRow() const { return current >= 0 && current < rows.size(); }
};

} // namespace detail
} // namespace platform
