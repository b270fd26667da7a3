#include "binding/commands/QueryRowsListBox.h"

#include "binding/commands/ConnectionChoice.h"
#include "binding/commands/QueryRowsSource.h"
#include "binding/connection/KitFunctions.h"
#include "binding/connection/TableConnection.h"
#include "platform/core/EventDispatch.h"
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
    return joinWith(values, Concatenater);
}

QString QueryRowsListBox::joinWith(const QStringList& values, const QString& separator) {
    QString result;
    for (const QString& value : values) {
        result += value;
        result += separator;
    }
    while (result.startsWith(separator))
        result.remove(0, separator.size());
    while (result.endsWith(separator))
        result.chop(separator.size());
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

QStringList QueryRowsListBox::ColumnsRead() const {
    QStringList names;
    for (int j = 0; j <= LastColumnIndex(); ++j) {
        const QString tag = ColumnTagAt(j).toString();
        if (!tag.isEmpty())
            names.append(tag.split(QLatin1Char(',')));
    }
    if (Connector)
        names.append(Connector->PrimaryKeyColumn());
    return names;
}

void QueryRowsListBox::SetQueryRows(const std::shared_ptr<platform::RowSet>& rows) {
    if (!rows)
        throw platform::NilObjectException(QStringLiteral("There are no rows to show."));
    // The key names every row; without a connection there is no key to tag rows with.
    if (!Connector)
        throw platform::NilObjectException(QStringLiteral("The result list is not bound to a table connection."));
    const QString keyColumn = Connector->PrimaryKeyColumn();

    rows->MoveToFirstRow();
    if (!rows->AfterLastRow()) {
        QList<QString> tags;
        bool anyTag = false;
        for (int j = 0; j <= LastColumnIndex(); ++j) {
            tags.append(ColumnTagAt(j).toString());
            anyTag = anyTag || !tags.last().isEmpty();
        }
        // Each tag's column names and the key are looked up once, as positions; a name the rows
        // lack fails here, before any row is added, as it would for the first cell.
        const QList<QList<int>> positions = columnPositions(tags, *rows);
        const QString keyName = rows->Column(keyColumn).Name();
        int key = -1;
        for (int i = 0; i <= rows->LastColumnIndex() && key < 0; ++i)
            if (rows->ColumnAt(i).Name() == keyName)
                key = i;
        if (anyTag && Concatenater.isEmpty())
            Concatenater = QStringLiteral(" ");
        // All rows go to the list in one insertion; the list makes a row's texts when it needs them.
        AddRows(std::make_shared<QueryRowsSource>(rows, positions, key, Concatenater));
        // Read from the first row to the last: the row set stands after its last row.
        rows->MoveToLastRow();
        rows->MoveToNextRow();
    }

    if (RowCount() > 0) {
        // Selecting the first row loads it through the selection change; load it here only when
        // the selection did not change (row 0 was selected already) or nobody loaded it.
        m_loadedBySelection = false;
        SetSelectedRowIndex(0);
        if (!m_loadedBySelection)
            loadSelectedRow();
    }
}

void QueryRowsListBox::BeginRowsReplacement(bool keepingTheConnectionsRow) {
    m_keepingConnectionsRow = Connector && keepingTheConnectionsRow;
    m_replacingRows = Connector && (keepingTheConnectionsRow || !Connector->EditingRow());
    m_loadPending = false;
}

void QueryRowsListBox::EndRowsReplacement() {
    if (!m_replacingRows)
        return;
    if (m_keepingConnectionsRow) {
        // Still replacing, so the connection is not asked to load the row it holds.
        SetSelectedRowIndex(RowWithTag(Connector->PrimaryKeyValue()));
        m_keepingConnectionsRow = false;
        m_replacingRows = false;
        m_loadPending = false;
        return;
    }
    m_replacingRows = false;
    if (m_loadPending && Connector) {
        m_loadPending = false;
        // As the selection's change would have had it loaded.
        platform::dispatchEvent([this] { Connector->LoadSelectionOfReplacedRows(); });
    }
}

void QueryRowsListBox::loadSelectedRow() {
    if (!Connector)
        return;
    if (m_replacingRows)
        m_loadPending = true;
    else
        Connector->LoadSelectedRow();
}

void QueryRowsListBox::handleSelectionChanged() {
    if (SelectionChanged)
        SelectionChanged();
    if (Connector) {
        m_loadedBySelection = true;
        loadSelectedRow();
    }
}

void QueryRowsListBox::handleOpening() {
    if (!Columns.isEmpty())
        BindDatabaseColumns(Columns.split(QLatin1Char(',')));
    if (Opening)
        Opening();
}

} // namespace BindKit
