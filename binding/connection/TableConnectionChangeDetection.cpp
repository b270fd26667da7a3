// Change detection and the unsaved-changes question: whether any bound control differs from the
// loaded row (letter case counts for text, numbers compare exactly, a stored NULL is no 0; a
// control the person left alone never differs), whether a row being entered has been typed
// into, and the confirmation that every operation replacing the shown values asks first,
// together with the delete question's shared dialog shape.
#include "binding/connection/TableConnection.h"

#include "binding/connection/KitFunctions.h"
#include "binding/connection/TableConnectionSupport.h"
#include "platform/core/System.h"
#include "platform/core/Values.h"
#include "platform/database/ColumnType.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/RowSet.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>

namespace BindKit {

using connectionsupport::sameText;
using platform::DatabaseException;

namespace {

bool isPictureCode(int code) {
    return code >= platform::ColumnType::Binary && code <= platform::ColumnType::MacPICT;
}

// The caption of the dialog button the user chose.
QString chosenCaption(const platform::MessageDialog& dialog, platform::MessageDialogButton button) {
    switch (button) {
    case platform::MessageDialogButton::Action:
        return dialog.ActionButton.Caption;
    case platform::MessageDialogButton::Cancel:
        return dialog.CancelButton.Caption;
    case platform::MessageDialogButton::Alternate:
        return dialog.AlternateActionButton.Caption;
    }
    return {};
}

} // namespace

void TableConnection::CheckForRowChange() {
    if (!m_allowCheckForRowChange)
        return;
    if (!m_undoButton.isNone() && !m_newRow)
        SetButtonEnabledState(m_undoButton, CurrentRowChanged());
}

bool TableConnection::CurrentRowChanged() {
    if (m_newRow)
        return newRowTouched();
    if (!m_currentRow)
        return false; // nothing loaded: nothing can differ
    for (const BoundControlEntry& entry : boundEntries()) {
        // What the control showed for the stored value, whatever it made of it, is no change.
        if (untouchedSinceShown(entry.control))
            continue;
        const ControlValue value = readControlValue(entry.control, [this, &entry]() {
            return m_currentRow ? m_currentRow->ColumnType(int(IndexOf(*m_currentRow, entry.Column))) : 0;
        });
        if (value.present && ColumnValueChanged(entry.Column, value))
            return true;
    }
    raiseControlsStateChanged(false);
    return false;
}

// A row being entered counts as changed once a control shows anything else than it showed when
// the entry started: a new row nobody has typed into has nothing to lose, while a 0 typed into
// an empty number field is something typed.
bool TableConnection::newRowTouched() {
    for (const BoundControlEntry& entry : boundEntries()) {
        const bool started = std::any_of(m_shownStates.cbegin(), m_shownStates.cend(),
                                         [&entry](const auto& shown) { return shown.first == entry.control; });
        if (started && !untouchedSinceShown(entry.control))
            return true;
    }
    return false;
}

bool TableConnection::ColumnValueChanged(const QString& column, const ControlValue& value) {
    if (m_newRow || !m_currentRow)
        return false;
    try {
        const int code = m_currentRow->ColumnType(int(IndexOf(*m_currentRow, column)));
        const platform::DatabaseColumn stored = m_currentRow->Column(column);
        if (isPictureCode(code) || value.isPicture) {
            if (!value.isPicture || value.picture.IsNil())
                return false;
            return !ArePicturesIdentical(value.picture, platform::Picture::FromData(stored.PictureValue()));
        }
        if (value.value.typeId() == QMetaType::QString)
            return value.value.toString() != stored.StringValue(); // letter case counts here
        // Numbers as they are: any other number is a change, however close, and so is a
        // value where the store holds NULL.
        return !platform::valuesIdentical(value.value, stored.Value());
    } catch (const DatabaseException&) {
        reportError(ErrorColumnAccess,
                    QStringLiteral("Determining if the value of column has changed could not be completed because the "
                                   "column could not be accessed. Column: ") +
                        column);
        return false;
    }
}

// The confirmation shape both questions share: a beep, the caution icon, and Cancel as the
// default button. Returns the caption of the button pressed.
QString TableConnection::askToContinue(const QString& title, const QString& message, const QString& explanation,
                                       const QString& continueCaption) const {
    platform::Beep();
    platform::MessageDialog dialog;
    dialog.IconType = platform::MessageDialogIcon::Caution;
    dialog.Title = title;
    dialog.Message = message;
    dialog.Explanation = explanation;
    dialog.ActionButton.Caption = continueCaption;
    dialog.ActionButton.Default = false;
    dialog.CancelButton.Caption = ConfirmCancel;
    dialog.CancelButton.Visible = true;
    dialog.CancelButton.Default = true;
    return chosenCaption(dialog, dialog.ShowModal());
}

void TableConnection::ConfirmUnsavedChanges(const NoParameters& onContinue, const NoParameters& onCancel) {
    const QString caption = askToContinue(ConfirmTitle, ConfirmMessage, ConfirmExplanation, ConfirmContinue);
    if (sameText(caption, ConfirmContinue)) {
        if (onContinue)
            onContinue();
    } else if (sameText(caption, ConfirmCancel) && onCancel) {
        onCancel();
    }
}

} // namespace BindKit
