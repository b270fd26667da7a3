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
    if (Concatenater.isEmpty())
        Concatenater = QStringLiteral(" ");
    QString result;
    for (const QString& name : columnList.split(QLatin1Char(','))) {
        result += row.Column(name).StringValue();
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

    rows->MoveToFirstRow();
    while (!rows->AfterLastRow()) {
        QStringList cells;
        cells.reserve(tags.size());
        for (const QString& tag : tags)
            cells.append(tag.isEmpty() ? QString() : ColumnValue(tag, *rows));
        AddRow(cells);
        SetRowTagAt(LastAddedRowIndex(), rows->Column(keyColumn).Value());
        rows->MoveToNextRow();
    }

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
