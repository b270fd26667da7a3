// Deleting: the delete question, and removing the loaded row from the table and the result list
// (a row being entered is only discarded; an edit of the row is abandoned first).
#include "binding/connection/TableConnection.h"

#include "binding/commands/QueryRowsListBox.h"
#include "binding/connection/TableConnectionSupport.h"
#include "platform/database/Database.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/PostgreSQLDatabase.h"

namespace BindKit {

using connectionsupport::sameText;
using platform::DatabaseException;

void TableConnection::ConfirmDeleteRow(platform::DesktopWindow* window) {
    const QString caption =
        askToContinue(DeleteConfirmTitle, DeleteConfirmMessage, DeleteConfirmExplanation, DeleteConfirmContinue);
    if (!sameText(caption, DeleteConfirmContinue))
        return;
    RemoveSelectedRow();
    if (window)
        window->Close();
}

void TableConnection::RemoveSelectedRow() {
    if (m_newRow) {
        // A new entry is only discarded.
        m_newRow = nullptr;
        m_editingRow = false;
        SetEditButtonCaption(EditButtonEditCaption);
        NoRowSelected();
        return;
    }
    if (!m_currentRow)
        return; // no row is loaded, so none is deleted
    rebindParentWindow();
    const bool wasEditing = m_editingRow;
    try {
        // The edit of the row is abandoned first, so the delete is not undone by its rollback.
        if (m_editingRow)
            endEdit();
        const bool postgres = dynamic_cast<platform::PostgreSQLDatabase*>(Connection.get()) != nullptr;
        platform::Database& db = database();
        db.ExecuteSQL(QStringLiteral("DELETE FROM ") + db.quoteIdentifier(Table) + QStringLiteral(" WHERE ") +
                          db.quoteIdentifier(PrimaryKeyColumn()) +
                          (postgres ? QStringLiteral(" = $1") : QStringLiteral(" = ?")),
                      {m_primaryKeyValue});
        if (QueryRowsListBox* list = m_boundListBox) {
            const int row = RowWithPrimaryKey();
            if (row != -1)
                list->RemoveRowAt(row);
            // The list may move its selection to a neighbour of the removed row; the
            // connection shows no row afterwards, so the list shows none selected either.
            if (list->SelectedRowCount() > 0)
                list->SetSelectedRowIndex(-1);
        }
        NoRowSelected();
    } catch (const DatabaseException&) {
        if (wasEditing && !m_editingRow && m_currentRow) {
            // The edit was abandoned: show the stored row again, read-only.
            try {
                m_currentRow = selectRowByKey(m_primaryKeyValue);
            } catch (const DatabaseException&) {
            }
            LoadRow();
            SetButtonEnabledState(m_undoButton, false);
            SetButtonEnabledState(m_newButton, true);
        }
        reportError(ErrorRemove, QStringLiteral("Error: The selected row could not be removed. Table: ") + Table);
    }
}

} // namespace BindKit
