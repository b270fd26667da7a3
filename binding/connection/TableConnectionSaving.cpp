// What happens when Edit and Done are pressed: Edit starts the edit of the loaded row inside a
// transaction; Done checks the mandatory values, writes the changed columns (into the loaded
// row, or as an insert for a new row) after the SavingRow event agrees, commits, and
// shows the saved row in the form and the result list. A save that fails or is refused leaves
// the form editing with the typed values and no transaction open.
#include "binding/connection/TableConnection.h"

#include "binding/commands/QueryRowsListBox.h"
#include "binding/connection/BindableWithData.h"
#include "binding/connection/KitFunctions.h"
#include "binding/controls/NumberField.h"
#include "platform/core/DebugLog.h"
#include "platform/core/System.h"
#include "platform/database/Database.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/MySQLCommunityServer.h"
#include "platform/database/ODBCDatabase.h"
#include "platform/database/PostgreSQLDatabase.h"
#include "platform/database/RowSet.h"
#include "platform/database/SQLiteDatabase.h"
#include "platform/ui/DesktopTextField.h"
#include "platform/ui/MessageBox.h"

namespace BindKit {

using platform::DatabaseException;

void TableConnection::EditRow() {
    const bool wasAllowed = m_allowCheckForRowChange;
    m_allowCheckForRowChange = false;
    bool editRefused = false;
    if (m_editingRow) {
        if (SaveRow() == SaveOutcome::Saved) {
            SetEditButtonIcon(m_editIconImage);
            SetButtonEnabledState(m_newButton, true);
        }
    } else {
        if (!m_currentRow) {
            // Nothing is loaded, so there is nothing to edit.
            m_allowCheckForRowChange = wasAllowed;
            return;
        }
        m_editingRow = true;
        SetButtonEnabledState(m_newButton, false);
        try {
            m_currentRow->EditRow();
            TransactionBegin();
            rebindParentWindow();
            for (const BoundControlEntry& entry : boundEntries())
                SetEntryControlState(entry.control, true);
            SetEditButtonCaption(EditButtonDoneCaption);
            SetEditButtonIcon(m_doneIconImage);
            SetFocusToFirstControl();
        } catch (const DatabaseException&) {
            // The edit does not start: the row stays shown read-only and no transaction stays open.
            m_editingRow = false;
            try {
                TransactionEnd(false);
            } catch (const DatabaseException&) {
            }
            for (const BoundControlEntry& entry : boundEntries())
                SetEntryControlState(entry.control, false);
            SetEditButtonCaption(EditButtonEditCaption);
            SetEditButtonIcon(m_editIconImage);
            SetButtonEnabledState(m_newButton, true);
            editRefused = true;
            reportError(ErrorEdit, QStringLiteral("The row cannot be edited due to an error."));
        }
    }
    // Raised after every press; it carries False only when an edit could not start.
    raiseControlsStateChanged(!editRefused);
    m_allowCheckForRowChange = true;
}

// A save that did not happen leaves the form as it was before Done: the values stay in the
// controls, which are editable again, nothing of the save stays in the database, Done can be
// pressed again and Undo discards.
void TableConnection::backToEditing() {
    try {
        TransactionEnd(false);
    } catch (const DatabaseException& error) {
        // A database may end the transaction itself when a write fails (SQLite does on a full
        // disk), so the rollback finds none. Either way no transaction is open now and the
        // user has already been told why the save failed.
        m_transactionActive = false;
        platform::DebugLog(QStringLiteral("BindKit: rollback after a failed save: ") + error.Message);
    }
    for (const BoundControlEntry& entry : boundEntries())
        SetEntryControlState(entry.control, true);
    SetEditButtonCaption(EditButtonDoneCaption);
    SetButtonEnabledState(m_undoButton, true);
}

qint64 TableConnection::insertedRowKey() {
    platform::Database& db = database();
    if (dynamic_cast<platform::PostgreSQLDatabase*>(&db)) {
        std::shared_ptr<platform::RowSet> rows = db.SelectSQL(QStringLiteral("SELECT lastval()"));
        return rows->ColumnAt(0).Value().toLongLong();
    }
    if (auto* mysql = dynamic_cast<platform::MySQLCommunityServer*>(&db))
        return mysql->LastInsertedRowID();
    if (auto* sqlite = dynamic_cast<platform::SQLiteDatabase*>(&db))
        return sqlite->LastRowID();
    if (auto* odbc = dynamic_cast<platform::ODBCDatabase*>(&db))
        return odbc->LastInsertedRowID();
    return 0;
}

TableConnection::SaveOutcome TableConnection::SaveRow() {
    std::shared_ptr<platform::DatabaseRow> newRow = m_newRow;
    if (!newRow && !m_currentRow) {
        m_editingRow = false; // an edit with no row behind it has nothing to save
        return SaveOutcome::Saved;
    }
    rebindParentWindow();

    const QList<BoundControlEntry> entries = boundEntries();
    for (const BoundControlEntry& entry : entries) {
        auto* bindable = dynamic_cast<BindableWithData*>(entry.control.data());
        if (!bindable || !bindable->IsMandatory() || bindable->HasValue())
            continue;
        platform::Beep();
        if (Error) {
            const QString text = Error(ErrorMandatoryValue);
            if (!text.isEmpty())
                platform::MessageBox(text);
        } else {
            platform::MessageBox(LocalizedMessage(QStringLiteral("To continue <$1> must have a value."),
                                                  {bindable->DisplayNameValue()}));
        }
        return SaveOutcome::NotSaved;
    }

    // A whole number beyond 64 bits is refused before anything is written, the typed text kept
    // for correcting: SQLite would store a REAL in its place, and a Double another number.
    for (const BoundControlEntry& entry : entries) {
        auto* number = dynamic_cast<NumberField*>(entry.control.data());
        if (!number)
            continue;
        const ControlValue value = readControlValue(number, [&]() -> int {
            try {
                if (newRow)
                    return int(TableColumnType(entry.Column));
                return m_currentRow->ColumnType(int(IndexOf(*m_currentRow, entry.Column)));
            } catch (const DatabaseException&) {
                return 0; // writing it reports the column
            }
        });
        if (!value.tooLarge)
            continue;
        platform::Beep();
        platform::MessageBox(LocalizedMessage(QStringLiteral("The value of <$1> is too large to be stored."),
                                              {number->DisplayNameValue()}));
        return SaveOutcome::NotSaved;
    }

    // The values go into the loaded row, the row CurrentRow gives and SavingRow is handed, so
    // what a SavingRow handler sets there is saved with them. Until the save has happened a
    // second reading of the row holds what the store holds: a failed or refused save puts it in
    // the loaded row's place, so the typed changes still count as changes (leaving the row
    // asks, Undo restores) and the next Done starts from the store again. The store holds what
    // it held when the row was last shown, so what the controls showed then still stands for it.
    std::shared_ptr<platform::RowSet> asStored;
    if (!newRow) {
        try {
            asStored = selectRowByKey(m_primaryKeyValue);
            asStored->EditRow();
            m_currentRow->EditRow();
        } catch (const DatabaseException& error) {
            platform::MessageBox(QStringLiteral("Error: ") + error.Message);
            backToEditing();
            return SaveOutcome::NotSaved;
        }
    }
    const std::shared_ptr<platform::RowSet> rows = newRow ? nullptr : m_currentRow;
    auto notSaved = [&]() {
        if (asStored)
            m_currentRow = asStored;
        backToEditing();
        return SaveOutcome::NotSaved;
    };

    // An edited row gets only the columns the user changed: a column left alone keeps what the
    // store holds, even a value this program would not have written or a control cannot show.
    auto userChanged = [this](platform::DesktopUIControl* control, const QString& column, const ControlValue& value) {
        if (untouchedSinceShown(control))
            return false;
        try {
            const QVariant stored = m_currentRow->Column(column).Value();
            if (value.isPicture && value.picture.IsNil())
                return stored.isValid() && !stored.isNull(); // a removed picture
        } catch (const DatabaseException&) {
            return true; // writing it reports the column
        }
        return ColumnValueChanged(column, value);
    };

    // Every control is read and judged before anything is written, so each is compared with
    // the row as it was loaded.
    QList<QPair<QString, ControlValue>> writes;
    for (const BoundControlEntry& entry : entries) {
        platform::DesktopUIControl* control = entry.control;
        control->SetEnabled(false);
        const ControlValue value = readControlValue(control, [&]() -> int {
            if (newRow)
                return int(TableColumnType(entry.Column));
            return rows->ColumnType(int(IndexOf(*rows, entry.Column)));
        });
        if (value.present && (newRow || userChanged(control, entry.Column, value)))
            writes.append({entry.Column, value});
        if (auto* text = dynamic_cast<platform::DesktopTextControl*>(control)) {
            text->SetReadOnly(true);
            text->SetEnabled(true);
        }
    }
    for (const auto& [column, value] : std::as_const(writes))
        SetColumnValue(newRow.get(), rows.get(), column, value);

    if (SavingRow && !SavingRow(rows.get()))
        return notSaved();

    bool written = false;
    try {
        std::shared_ptr<platform::RowSet> target;
        if (newRow) {
            TransactionBegin();
            database().AddRow(Table, *newRow);
            TransactionEnd(true);
            written = true;
            m_primaryKeyValue = insertedRowKey();
            m_currentRow = selectRowByKey(m_primaryKeyValue);
            target = m_currentRow;
        } else {
            if (!m_transactionActive)
                TransactionBegin();
            rows->SaveRow();
            TransactionEnd(true);
            written = true;
            target = rows;
        }

        const std::shared_ptr<platform::RowSet> loadedBefore = m_currentRow;
        if (QueryRowsListBox* list = m_boundListBox) {
            if (newRow) {
                list->AddRow();
                m_primaryKeyValue = target->Column(PrimaryKeyColumn()).StringValue();
                list->SetRowTagAt(list->LastAddedRowIndex(), m_primaryKeyValue);
            }
            const int row = RowWithPrimaryKey();
            if (row >= 0) {
                list->SetSelectedRowIndex(row);
                for (int i = 0; i < list->ColumnCount(); ++i)
                    list->SetCellTextAt(row, i, list->ColumnValue(list->ColumnTagAt(i).toString(), *target));
            }
        }

        target->Close();
        // The form shows the row as the store now holds it, like the list, and a later edit is
        // judged against that: typing back a value held before this save is a change. Moving
        // the list's selection to a new row has read and shown it afresh already.
        const bool readAfresh = m_currentRow && m_currentRow != loadedBefore && m_currentRow != target;
        if (!readAfresh) {
            m_currentRow = selectRowByKey(m_primaryKeyValue);
            showLoadedRow();
        }
        SetEditButtonCaption(EditButtonEditCaption);
        SetEditButtonIcon(m_editIconImage);
        SetButtonEnabledState(m_undoButton, false);
    } catch (const DatabaseException& error) {
        platform::MessageBox(QStringLiteral("Error: ") + error.Message);
        if (!written)
            return notSaved();
        // The row is in the database; only showing it again failed.
        SetEditButtonCaption(EditButtonEditCaption);
        SetButtonEnabledState(m_undoButton, false);
    }
    m_editingRow = false;
    m_newRow = nullptr;
    return SaveOutcome::Saved;
}

} // namespace BindKit
