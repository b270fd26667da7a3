// Navigation over a handed row set (QueryRows): the four moves, which ask first when the shown
// row has changes, loading the row at the new position, and the move commands' states.
#include "binding/connection/TableConnection.h"

#include "binding/commands/NavigationButton.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/RowSet.h"
#include "platform/ui/MessageBox.h"

namespace BindKit {

using platform::DatabaseException;

// Replaces the row set being walked. The last index is the row count minus one, so five rows give
// 4, while an empty or null set gives -1 and turns every move off.
void TableConnection::SetQueryRows(std::shared_ptr<platform::RowSet> rows) {
    m_rows = std::move(rows);
    m_lastRowIndex = m_rows ? m_rows->RowCount() - 1 : -1;
    // A new row set is walked from its first row.
    m_currentRowIndex = 0;
    // The cursor is put on the first row and that row is loaded only when there is at least one
    // row. A database error is shown to the user rather than thrown, and the button states are
    // still set afterwards.
    if (m_rows && m_lastRowIndex >= 0) {
        try {
            m_rows->MoveToFirstRow();
            LoadCurrentRow();
        } catch (const DatabaseException& error) {
            platform::MessageBox(error.Message);
        }
    }
    SetMoveButtonStates();
}

void TableConnection::MoveToFirstRow() {
    move(MoveLocations::First);
}

void TableConnection::MoveToPreviousRow() {
    move(MoveLocations::Previous);
}

void TableConnection::MoveToNextRow() {
    move(MoveLocations::Next);
}

void TableConnection::MoveToLastRow() {
    move(MoveLocations::Last);
}

// The direction is stored in m_moveLocation because MoveToRow takes no argument and may run later
// from the confirmation callback. The cancel callback is empty, so declining leaves the row, index
// and cursor as they were.
void TableConnection::move(MoveLocations location) {
    m_moveLocation = location;
    if (m_allowCheckForRowChange && CurrentRowChanged())
        ConfirmUnsavedChanges([this]() { MoveToRow(); }, {});
    else
        MoveToRow();
}

// Puts the cursor of the row set on the row at index.
void TableConnection::positionRowsAt(qint64 index) {
    // Walks forward from the first row, one MoveToNextRow per step, so index 3 costs one first
    // move and three next moves.
    m_rows->MoveToFirstRow();
    for (qint64 i = 0; i < index; ++i)
        m_rows->MoveToNextRow();
}

// m_currentRowIndex mirrors the cursor, and the bounds are checked against it rather than against
// the row set. Previous at index 0 and Next at the last index load nothing and only refresh the
// buttons.
void TableConnection::MoveToRow() {
    if (m_rows && m_lastRowIndex >= 0) {
        const qint64 before = m_currentRowIndex;
        try {
            switch (m_moveLocation) {
            case MoveLocations::First:
                m_currentRowIndex = 0;
                m_rows->MoveToFirstRow();
                LoadCurrentRow();
                break;
            case MoveLocations::Previous:
                if (m_currentRowIndex != 0) {
                    m_currentRowIndex -= 1;
                    m_rows->MoveToPreviousRow();
                    LoadCurrentRow();
                }
                break;
            case MoveLocations::Next:
                // With 5 rows the last index is 4, so at index 4 Next does nothing.
                if (m_currentRowIndex != m_lastRowIndex) {
                    m_currentRowIndex += 1;
                    m_rows->MoveToNextRow();
                    LoadCurrentRow();
                }
                break;
            case MoveLocations::Last:
                m_currentRowIndex = m_lastRowIndex;
                m_rows->MoveToLastRow();
                LoadCurrentRow();
                break;
            case MoveLocations::None:
                break;
            }
        } catch (const DatabaseException& error) {
            // The row shown stays, and so does the position.
            m_currentRowIndex = before;
            // If restoring the cursor fails as well, that second error is dropped and only the
            // original message is shown.
            try {
                positionRowsAt(before);
            } catch (const DatabaseException&) {
            }
            platform::MessageBox(error.Message);
        }
    }
    // Runs after a failed move too, so the buttons match the restored index.
    SetMoveButtonStates();
}

// Reads the key at the cursor and fetches that row again by key, so the form holds its own row set
// separate from the one being walked. If that fetch throws, it does so before endEdit, so an edit
// in progress is not abandoned.
void TableConnection::LoadCurrentRow() {
    const QVariant key = m_rows->Column(PrimaryKeyColumn()).Value();
    std::shared_ptr<platform::RowSet> row = selectRowByKey(key);
    // An edit or a new entry still open is abandoned here, which rolls back its transaction.
    if (m_editingRow || m_newRow)
        endEdit();
    m_currentRow = row;
    m_primaryKeyValue = m_currentRow->Column(PrimaryKeyColumn()).Value();
    m_newRow = nullptr;
    LoadRow();
    SetButtonEnabledState(m_deleteButton, true);
    SetButtonEnabledState(m_editButton, true);
    SetButtonEnabledState(m_newButton, true);
    SetButtonEnabledState(m_undoButton, false);
}

// Backward controls First and Previous, and forward controls Next and Last. With 3 rows at index
// 0, only Next and Last are enabled.
void TableConnection::SetMoveButtonStates() {
    // Without rows to walk every move is off.
    const bool haveRows = m_rows && m_lastRowIndex >= 0;
    const bool backward = haveRows && m_currentRowIndex != 0;
    const bool forward = haveRows && m_currentRowIndex != m_lastRowIndex;
    SetButtonEnabledState(m_moveToFirstRowButton, backward);
    SetButtonEnabledState(m_moveToNextRowButton, forward);
    SetButtonEnabledState(m_moveToPreviousRowButton, backward);
    SetButtonEnabledState(m_moveToLastRowButton, forward);
    // Only the segments the navigation command shows are counted, so position numbers the visible
    // ones. With shown {true, false, true, true}, First is segment 0, Next is segment 1 and Last
    // is segment 2.
    auto* navigation = dynamic_cast<NavigationButton*>(m_navigationButton.data());
    if (!navigation)
        return;
    int position = 0;
    const bool shown[4] = {navigation->FirstRow, navigation->PreviousRow, navigation->NextRow, navigation->LastRow};
    const bool enabled[4] = {backward, backward, forward, forward};
    for (int i = 0; i < 4; ++i) {
        if (!shown[i])
            continue;
        SetButtonEnabledState(CommandReference::segment(navigation, position), enabled[i]);
        ++position;
    }
}

} // namespace BindKit
