#pragma once

#include "platform/ui/ListBoxRows.h"

#include <QList>
#include <QString>
#include <memory>

namespace platform {
class RowSet;
}

namespace BindKit {

// The rows of a query as the result list shows them. The list keeps the row set and asks for a
// cell only when it paints, sorts or hands out that cell, so a search that lists every reading
// makes texts for the rows on screen, not for all of them. A cell joins the values of its
// columns (positions in the row set) as QueryRowsListBox::ColumnValue does; a row's tag is the
// value of the key column.
class QueryRowsSource : public platform::ListBoxRows {
public:
    QueryRowsSource(std::shared_ptr<platform::RowSet> rows, QList<QList<int>> positions, int key, QString separator);

    int Count() const override { return m_count; }
    QString CellText(int row, int column) const override;
    QVariant RowTag(int row) const override;

private:
    std::shared_ptr<platform::RowSet> m_rows;
    int m_count;
    QList<QList<int>> m_positions;
    int m_key;
    QString m_separator;
};

} // namespace BindKit
