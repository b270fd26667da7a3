#pragma once

#include "binding/connection/Bindable.h"
#include "platform/ui/DesktopListBox.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform {
class DatabaseRow;
class RowSet;
} // namespace platform

namespace BindKit {

class TableConnection;

// The result list: one list column per database column (its column tag names the column, in
// lower case), one list row per database row (its row tag holds the row's primary-key value).
// A change of the selection loads the selected row into the connection's entry controls.
class QueryRowsListBox : public platform::DesktopListBox, public Bindable {
public:
    QueryRowsListBox(platform::DesktopWindow* window, const QString& name,
                     platform::DesktopUIControl* parent = nullptr);

    TableConnection* Connector = nullptr;
    QString Concatenater; // placed between the values of a column list naming several columns
    QString Columns;      // the database columns shown, separated by ","
    QString Table;        // empty: the window's first connection

    // Raised to the window before the connection loads the newly selected row.
    std::function<void()> SelectionChanged;
    std::function<void()> Opening;

    void Bind(const QList<TableConnection*>& connections) override;

    // Tags list column n with name n (lower case, trimmed); an empty name leaves the tag.
    void BindDatabaseColumns(const QStringList& names);

    // The text of a cell showing the columns of a column list (names separated by ",") of one row.
    QString ColumnValue(const QString& columnList, const platform::DatabaseRow& row);
    // The same for the current row of a row set.
    QString ColumnValue(const QString& columnList, const platform::RowSet& rows);

    // Write-only QueryRows: appends the rows of the row set, then selects the first list row
    // and has the connection load it. The list keeps the row set and makes a row's cell texts
    // only when it paints, sorts or hands them out; in a sorted list the rows take their
    // sorted places and row 0 is the first in that order.
    void SetQueryRows(const std::shared_ptr<platform::RowSet>& rows);
    // The database columns SetQueryRows reads: those the column tags name, and the key.
    QStringList ColumnsRead() const;

    // All rows replaced by others (RemoveAllRows, then SetQueryRows). In between, a connection
    // that only shows a row keeps showing it: it loads the list's selection once, at the end
    // (no row, if the list ended empty), so the form does not go blank and back within one
    // search. A connection in an edit or an entry is told of each change as it happens.
    // Keeping the connection's row, the connection is told nothing and the row it holds is
    // selected again at the end: the rows that were there before are being put back.
    void BeginRowsReplacement(bool keepingTheConnectionsRow = false);
    void EndRowsReplacement();

    // Values joined by a separator, which is then trimmed off both ends, repeatedly.
    static QString joinWith(const QStringList& values, const QString& separator);

protected:
    void handleSelectionChanged() override;
    void handleOpening() override;

private:
    template <class Row> QString columnValue(const QString& columnList, const Row& row);
    // The values of one cell joined by Concatenater, which is trimmed off both ends.
    QString joinValues(const QStringList& values);
    // Has the connection load the selected row, or notes that it must once the rows are in.
    void loadSelectedRow();
    bool m_loadedBySelection = false;
    bool m_replacingRows = false;
    bool m_keepingConnectionsRow = false;
    bool m_loadPending = false;
};

} // namespace BindKit
