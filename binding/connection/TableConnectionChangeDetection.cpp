// Change detection and the unsaved-changes question: whether any bound control differs from the
// loaded row (letter case counts for text; a stored NULL equals an empty value), whether a row
// being entered has been typed into, and the confirmation that every operation replacing the
// shown values asks first, together with the delete question's shared dialog shape.
#include "binding/connection/TableConnection.h"

#include "binding/connection/KitFunctions.h"
#include "binding/connection/TableConnectionSupport.h"
#include "platform/core/System.h"
#include "platform/core/Values.h"
#include "platform/database/ColumnType.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/RowSet.h"
#include "platform/ui/MessageBox.h"

namespace BindKit {

using connectionsupport::sameText;
using platform::DatabaseException;

namespace {

bool isPictureCode(int code) {
    return code >= platform::ColumnType::Binary && code <= platform::ColumnType::MacPICT;
}

// A stored NULL reads as no value: an empty text, a zero, an unticked box or the first radio
// button shown for it must not count as a change.
bool isEmptyValue(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return true;
    double number = 0;
    if (platform::numericValue(value, &number))
        return number == 0;
    return value.toString().isEmpty();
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
        const ControlValue value = readControlValue(entry.control, [this, &entry]() {
            return m_currentRow ? m_currentRow->ColumnType(int(IndexOf(*m_currentRow, entry.Column))) : 0;
        });
        if (value.present && ColumnValueChanged(entry.Column, value))
            return true;
    }
    raiseControlsStateChanged(false);
    return false;
}

// A row being entered counts as changed once a control holds anything else than it held when
// the entry started: a new row nobody has typed into has nothing to lose.
bool TableConnection::newRowTouched() {
    for (const auto& started : std::as_const(m_newRowStartValues)) {
        // Named apart from the pair: clang 14 lets no lambda capture a structured binding.
        const auto& control = started.first;
        const auto& start = started.second;
        if (!control)
            continue;
        const ControlValue now = readControlValue(control, [this, control]() {
            for (const BoundControlEntry& entry : std::as_const(m_boundControls)) {
                if (entry.control == control)
                    return int(TableColumnType(entry.Column));
            }
            return 0;
        });
        if (now.present != start.present || now.isPicture != start.isPicture)
            return true;
        if (now.isPicture) {
            if (now.picture.IsNil() != start.picture.IsNil() ||
                (!now.picture.IsNil() && !ArePicturesIdentical(now.picture, start.picture)))
                return true;
        } else if (now.value.typeId() == QMetaType::QString || start.value.typeId() == QMetaType::QString) {
            if (now.value.toString() != start.value.toString())
                return true;
        } else if (now.value.isNull() != start.value.isNull() || !platform::valuesEqual(now.value, start.value)) {
            return true;
        }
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
        const QVariant storedValue = stored.Value();
        if (!storedValue.isValid() || storedValue.isNull())
            return !isEmptyValue(value.value);
        return !platform::valuesEqual(value.value, storedValue);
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
