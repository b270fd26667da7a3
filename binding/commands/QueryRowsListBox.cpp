#include "binding/commands/QueryRowsListBox.h"

#include "binding/commands/ConnectionChoice.h"
#include "binding/connection/KitFunctions.h"
#include "binding/connection/TableConnection.h"
#include "platform/core/RuntimeException.h"
#include "platform/database/RowSet.h"

namespace BindKit {

QueryRowsListBox::QueryRowsListBox(platform::DesktopWindow* window, const QString& name,
                                   platform::DesktopUIControl* parent)
    : platform::DesktopListBox(window, name, parent) {}

void QueryRowsListBox::Bind(const QList<TableConnection*>& connections) {
    bindCommandControl(*this, connections, [this](TableConnection* chosen) { chosen->BindListBoxControl(this); });
}

void QueryRowsListBox::BindDatabaseColumns(const QStringList& names) {
    if (ColumnCount() < names.size())
        SetColumnCount(int(names.size()));
    for (int n = 0; n < names.size(); ++n) {
        if (!names[n].isEmpty())
            SetColumnTagAt(n, names[n].toLower().trimmed());
    }
}

template <class Row> QString QueryRowsListBox::columnValue(const QString& columnList, const Row& row) {
    QStringList values;
    for (const QString& name : columnList.split(QLatin1Char(',')))
        values.append(row.Column(name).StringValue());
    return joinValues(values);
}

QString QueryRowsListBox::joinValues(const QStringList& values) {
    if (Concatenater.isEmpty())
        Concatenater = QStringLiteral(" ");
    QString result;
    for (const QString& value : values) {
        result += value;
        result += Concatenater;
    }
    while (result.startsWith(Concatenater))
        result.remove(0, Concatenater.size());
    while (result.endsWith(Concatenater))
        result.chop(Concatenater.size());
    return EncodeUTF8(result);
}

QString QueryRowsListBox::ColumnValue(const QString& columnList, const platform::DatabaseRow& row) {
    return columnValue(columnList, row);
}

QString QueryRowsListBox::ColumnValue(const QString& columnList, const platform::RowSet& rows) {
    return columnValue(columnList, rows);
}

namespace {
QList<QList<int>> columnPositions(const QList<QString>& tags, const platform::RowSet& rows) {
    QStringList names;
    for (int i = 0; i <= rows.LastColumnIndex(); ++i)
        names.append(rows.ColumnAt(i).Name());
    QList<QList<int>> positions;
    for (const QString& tag : tags) {
        QList<int> tagPositions;
        if (!tag.isEmpty()) {
            for (const QString& name : tag.split(QLatin1Char(',')))
                tagPositions.append(int(names.indexOf(rows.Column(name).Name())));
        }
        positions.append(tagPositions);
    }
    return positions;
}
} // namespace

void QueryRowsListBox::SetQueryRows(const std::shared_ptr<platform::RowSet>& rows) {
    if (!rows)
        throw platform::NilObjectException(QStringLiteral("There are no rows to show."));
    // The key names every row; without a connection there is no key to tag rows with.
    if (!Connector)
        throw platform::NilObjectException(QStringLiteral("The result list is not bound to a table connection."));
    const QString keyColumn = Connector->PrimaryKeyColumn();

    QList<QString> tags;
    for (int j = 0; j <= LastColumnIndex(); ++j)
        tags.append(ColumnTagAt(j).toString());

    // All rows go to the list in one insertion: a row at a time, a long list would be told
    // of every row.
    QList<QStringList> allCells;
    QList<QVariant> keys;
    allCells.reserve(rows->RowCount());
    keys.reserve(rows->RowCount());
    // Each tag's column names are looked up once, at the first row, as positions: looked up
    // for every cell they cost a sixth of a keystroke's search. A name the rows lack fails
    // there as it would for any cell.
    QList<QList<int>> positions;
    rows->MoveToFirstRow();
    if (!rows->AfterLastRow())
        positions = columnPositions(tags, *rows);
    while (!rows->AfterLastRow()) {
        QStringList cells;
        cells.reserve(tags.size());
        for (qsizetype t = 0; t < tags.size(); ++t) {
            if (tags[t].isEmpty()) {
                cells.append(QString());
                continue;
            }
            QStringList values;
            for (int position : positions[t])
                values.append(rows->ColumnAt(position).StringValue());
            cells.append(joinValues(values));
        }
        allCells.append(cells);
        keys.append(rows->Column(keyColumn).Value());
        rows->MoveToNextRow();
    }
    AddRows(allCells, keys);

    if (RowCount() > 0) {
        // Selecting the first row loads it through the selection change; load it here only when
        // the selection did not change (row 0 was selected already) or nobody loaded it.
        m_loadedBySelection = false;
        SetSelectedRowIndex(0);
        if (!m_loadedBySelection && Connector)
            Connector->LoadSelectedRow();
    }
}

void QueryRowsListBox::handleSelectionChanged() {
    if (SelectionChanged)
        SelectionChanged();
    if (Connector) {
        m_loadedBySelection = true;
        Connector->LoadSelectedRow();
    }
}

void QueryRowsListBox::handleOpening() {
    if (!Columns.isEmpty())
        BindDatabaseColumns(Columns.split(QLatin1Char(',')));
    if (Opening)
        Opening();
}

} // namespace BindKit
