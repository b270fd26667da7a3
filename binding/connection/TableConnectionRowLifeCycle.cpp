// The row life cycle between No row, Browsing, Editing and New entry: loading the row the result
// list selects (asking first when an edit has changes), showing no row, starting a new row,
// undoing the changes of an edit or an entry, closing (asking first when the row has unsaved
// changes), and the edit's transaction (begun at the Edit press, ended by the save or rolled
// back when the edit is abandoned).
#include "binding/connection/TableConnection.h"

#include "binding/commands/EditingButton.h"
#include "binding/commands/QueryRowsListBox.h"
#include "binding/connection/TableConnectionSupport.h"
#include "platform/database/Database.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/PostgreSQLDatabase.h"
#include "platform/database/RowSet.h"
#include "platform/ui/MessageBox.h"

namespace BindKit {

using platform::DatabaseException;

platform::RowSet* TableConnection::CurrentRow() const {
    return m_currentRow.get();
}

std::shared_ptr<platform::RowSet> TableConnection::selectRowByKey(const QVariant& key) {
    const bool postgres = dynamic_cast<platform::PostgreSQLDatabase*>(Connection.get()) != nullptr;
    platform::Database& db = database();
    const QString sql = QStringLiteral("SELECT * FROM ") + db.quoteIdentifier(Table) + QStringLiteral(" WHERE ") +
                        db.quoteIdentifier(PrimaryKeyColumn()) +
                        (postgres ? QStringLiteral(" = $1") : QStringLiteral(" = ?"));
    return db.SelectSQL(sql, {key});
}

void TableConnection::TransactionBegin() {
    database().BeginTransaction();
    m_transactionActive = true;
}

void TableConnection::TransactionEnd(bool commit) {
    if (m_transactionActive) {
        if (commit)
            database().CommitTransaction();
        else
            database().RollbackTransaction();
    }
    m_transactionActive = false;
}

// Abandons an edit or a new entry: the edit's transaction is rolled back and the Edit command
// reads Edit again. The controls are left to the caller.
void TableConnection::endEdit() {
    m_editingRow = false;
    m_newRow = nullptr;
    TransactionEnd(false);
    SetEditButtonCaption(EditButtonEditCaption);
    SetEditButtonIcon(m_editIconImage);
}

int TableConnection::RowWithPrimaryKey() const {
    return m_boundListBox ? m_boundListBox->RowWithTag(m_primaryKeyValue) : -1;
}

void TableConnection::LoadRow() {
    m_allowCheckForRowChange = false;
    rebindParentWindow();
    showLoadedRow();
    SetEditButtonCaption(EditButtonEditCaption);
    raiseControlsStateChanged(false);
    m_allowCheckForRowChange = true;
}

// Fills every bound control, read-only, from the loaded row. Each records what it shows then, so
// a change is always judged against the row as it was last read from the store.
void TableConnection::showLoadedRow() {
    for (const BoundControlEntry& entry : boundEntries()) {
        SetEntryControlState(entry.control, false);
        SetControlValue(entry.control, entry.Column, m_currentRow.get());
    }
}

void TableConnection::NoRowSelected() {
    m_allowCheckForRowChange = false;
    for (const BoundControlEntry& entry : boundEntries()) {
        entry.control->SetEnabled(false);
        SetControlValue(entry.control, QString(), nullptr);
    }
    raiseControlsStateChanged(false);
    m_currentRow = nullptr;
    SetButtonEnabledState(m_editButton, false);
    SetButtonEnabledState(m_undoButton, false);
    SetButtonEnabledState(m_deleteButton, false);
    SetButtonEnabledState(m_newButton, true);
}

void TableConnection::LoadSelectedRow() {
    if (!m_boundListBox)
        return;
    // The list's first fill selects its first row; a row the user has started entering by
    // then stays in the form.
    if (m_openingSearch && m_newRow)
        return;
    const bool changed = m_editingRow && m_allowCheckForRowChange && CurrentRowChanged();
    if (!changed) {
        LoadSelectedRowContinue();
        return;
    }
    if (m_boundListBox->SelectedRowIndex() == RowWithPrimaryKey())
        return;
    ConfirmUnsavedChanges([this]() { LoadSelectedRowContinue(); }, [this]() { LoadSelectedRowCancel(); });
}

void TableConnection::LoadSelectionOfReplacedRows() {
    // Each row loaded is a new row set, so an unchanged one means nothing was loaded: the row
    // the form still shows is not the list's selection, so it shows no row.
    const platform::RowSet* before = m_currentRow.get();
    LoadSelectedRow();
    if (m_currentRow && m_currentRow.get() == before && !m_editingRow)
        NoRowSelected();
}

void TableConnection::LoadSelectedRowContinue() {
    QueryRowsListBox* list = m_boundListBox;
    if (!list)
        return;
    try {
        if (list->SelectedRowCount() != 1) {
            // Leaving an edit for no row abandons it, so its transaction does not stay open.
            if (m_editingRow)
                endEdit();
            NoRowSelected();
            return;
        }
        const QVariant key = list->RowTagAt(list->SelectedRowIndex());
        std::shared_ptr<platform::RowSet> row = selectRowByKey(key);
        const bool wasEditing = m_editingRow;
        if (m_editingRow)
            endEdit();
        if (LoadingRow && !LoadingRow(row.get())) {
            // The refused row is not taken: the row shown before stays the loaded row, so a
            // later edit changes the row the controls show. An edit that was left is over.
            if (wasEditing) {
                if (m_currentRow) {
                    m_currentRow = selectRowByKey(m_primaryKeyValue); // without the abandoned values
                    LoadRow();
                    SetButtonEnabledState(m_undoButton, false);
                    SetButtonEnabledState(m_newButton, true);
                } else {
                    NoRowSelected();
                }
            }
            return;
        }
        m_primaryKeyValue = key;
        m_currentRow = row;
        m_newRow = nullptr;
        LoadRow();
        SetButtonEnabledState(m_deleteButton, true);
        SetButtonEnabledState(m_editButton, true);
        SetButtonEnabledState(m_undoButton, false);
        SetButtonEnabledState(m_newButton, true);
    } catch (const DatabaseException& error) {
        platform::MessageBox(error.Message);
    }
}

void TableConnection::LoadSelectedRowCancel() {
    ++m_cancelledLoads;
    if (m_boundListBox)
        m_boundListBox->SetSelectedRowIndex(RowWithPrimaryKey());
}

void TableConnection::NewRow() {
    if (m_allowCheckForRowChange && CurrentRowChanged())
        ConfirmUnsavedChanges([this]() { NewRowContinue(); }, {});
    else
        NewRowContinue();
}

void TableConnection::NewRowContinue() {
    // An edit of a loaded row in progress is abandoned, so its transaction does not stay open.
    if (m_transactionActive) {
        try {
            TransactionEnd(false);
        } catch (const DatabaseException& error) {
            platform::MessageBox(QStringLiteral("Error: ") + error.Message);
            return;
        }
    }
    m_allowCheckForRowChange = false;
    m_editingRow = true;
    m_newRow = std::make_shared<platform::DatabaseRow>();
    m_currentRow = nullptr;
    for (const BoundControlEntry& entry : boundEntries()) {
        entry.control->SetEnabled(true);
        SetEntryControlState(entry.control, true);
        SetControlValue(entry.control, QString(), nullptr);
    }
    SetFocusToFirstControl();
    SetButtonEnabledState(m_newButton, false);
    SetButtonEnabledState(m_editButton, true);
    SetEditButtonCaption(EditButtonDoneCaption);
    SetButtonEnabledState(m_deleteButton, false);
    SetButtonEnabledState(m_undoButton, true);
    raiseControlsStateChanged(true);
    m_allowCheckForRowChange = true;
}

void TableConnection::UndoRowChanges() {
    try {
        if (!m_currentRow) {
            NoRowSelected();
            if (m_boundListBox)
                m_boundListBox->SetSelectedRowIndex(-1);
        } else {
            const QVariant key = m_currentRow->Column(PrimaryKeyColumn()).Value();
            m_currentRow = selectRowByKey(key);
            LoadRow();
        }
        m_editingRow = false;
        TransactionEnd(false);
        if (m_editingButton && m_editingButton->ButtonIndex(QStringLiteral("Undo")) >= 0)
            SetButtonEnabledState(
                CommandReference::segment(m_editingButton, m_editingButton->ButtonIndex(QStringLiteral("Undo"))),
                false);
        else
            SetButtonEnabledState(m_undoButton, false);
        SetButtonEnabledState(m_newButton, true);
        if (!m_editButton.isNone() || m_editingButton)
            SetEditButtonCaption(EditButtonEditCaption);
        SetEditButtonIcon(m_editIconImage);
        m_newRow = nullptr;
    } catch (const DatabaseException& error) {
        platform::MessageBox(QStringLiteral("Error: The row changes could not be undone. Message: ") + error.Message);
    }
}

void TableConnection::Close() {
    if (m_editingRow)
        UndoRowChanges();
}

bool TableConnection::confirmClosing(const QString& explanation) {
    if (!m_editingRow || !m_allowCheckForRowChange || !CurrentRowChanged())
        return true;
    if (explanation.isEmpty()) {
        bool goOn = false;
        ConfirmUnsavedChanges([&goOn]() { goOn = true; }, {});
        return goOn;
    }
    const QString caption = askToContinue(ConfirmTitle, ConfirmMessage, explanation, ConfirmContinue);
    return connectionsupport::sameText(caption, ConfirmContinue);
}

} // namespace BindKit
