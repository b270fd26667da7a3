/*
 * Makes the result list's cells on demand from a kept row set: a cell joins the values at its
 * column's row-set positions with the separator, and a row's tag is its key column's value.
 */
#include "binding/commands/QueryRowsSource.h"

#include "binding/commands/QueryRowsListBox.h"
#include "platform/database/RowSet.h"

namespace BindKit {

QueryRowsSource::QueryRowsSource(std::shared_ptr<platform::RowSet> rows, QList<QList<int>> positions, int key,
                                 QString separator)
    : m_rows(std::move(rows)), m_count(int(m_rows->RowCount())), m_positions(std::move(positions)), m_key(key),
      m_separator(std::move(separator)) {}

QString QueryRowsSource::CellText(int row, int column) const {
    // A column past the positions given, or one given no positions, shows empty text.
    if (column >= m_positions.size() || m_positions[column].isEmpty())
        return {};
    QStringList values;
    for (int position : m_positions[column])
        values.append(m_rows->StringValueAt(row, position));
    return QueryRowsListBox::joinWith(values, m_separator);
}

QVariant QueryRowsSource::RowTag(int row) const {
    return m_rows->ValueAt(row, m_key);
}

} // namespace BindKit
