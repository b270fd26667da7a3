/*
 * DatabaseRow is a handle over a RowData that holds one row, row 0. Every column handle it gives
 * out points at row 0 of the shared data, so a write through any copy shows in all copies.
 */
#include "platform/database/DatabaseRow.h"

#include "platform/database/DatabaseException.h"
#include "platform/database/RowData.h"

namespace platform {

DatabaseRow::DatabaseRow() : m_data(std::make_shared<detail::RowData>()) {
    // The single empty row lets the first SetValue append a cell to it.
    m_data->rows.append(QVariantList());
}

DatabaseRow::DatabaseRow(std::shared_ptr<detail::RowData> data) : m_data(std::move(data)) {}

DatabaseColumn DatabaseRow::Column(const QString& name) const {
    // find may return -1; the handle keeps the name, so a later write adds the column.
    return DatabaseColumn(m_data, 0, m_data->find(name), name);
}

DatabaseColumn DatabaseRow::ColumnAt(int index) const {
    if (index < 0 || index >= m_data->columns.size())
        throw DatabaseException(QStringLiteral("The row has no column at position %1.").arg(index));
    return DatabaseColumn(m_data, 0, index, m_data->columns[index].name);
}

int DatabaseRow::ColumnCount() const {
    return m_data->columns.size();
}

bool DatabaseRow::HasColumn(const QString& name) const {
    return m_data->find(name) >= 0;
}

QStringList DatabaseRow::ColumnNames() const {
    QStringList names;
    for (const detail::ColumnInfo& column : m_data->columns)
        names.append(column.name);
    return names;
}

} // namespace platform
