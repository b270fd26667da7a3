// The command controls' states: the Edit command's caption and icon, enabling any bound command
// (a control, a toolbar button or a segment), an entry control's editable look, and bringing
// commands bound late in line with the row state.
#include "binding/connection/TableConnection.h"

#include "binding/commands/EditToolbarButton.h"
#include "binding/commands/EditingButton.h"
#include "platform/ui/DesktopButton.h"
#include "platform/ui/DesktopTextField.h"
#include "platform/ui/DesktopToolbarButton.h"

namespace BindKit {

// Brings the commands in line with the row state, for commands bound after the state was set.
void TableConnection::applyCommandStates() {
    const bool editing = m_editingRow;
    const bool entering = m_newRow != nullptr;
    const bool loaded = m_currentRow != nullptr;
    SetButtonEnabledState(m_newButton, !editing);
    SetButtonEnabledState(m_editButton, loaded || entering);
    SetButtonEnabledState(m_deleteButton, loaded && !entering);
    SetButtonEnabledState(m_undoButton, editing);
    SetEditButtonCaption(editing ? EditButtonDoneCaption : EditButtonEditCaption);
    SetEditButtonIcon(editing && !entering ? m_doneIconImage : m_editIconImage);
}

void TableConnection::SetEditButtonCaption(const QString& caption) {
    if (auto* button = dynamic_cast<platform::DesktopButton*>(m_editButton.asControl())) {
        button->SetCaption(caption);
        return;
    }
    if (auto* item = dynamic_cast<EditToolbarButton*>(m_editButton.asToolbarButton())) {
        item->SetCaption(caption);
        return;
    }
    if (m_editingButton && m_editingButton->ButtonIndex(QStringLiteral("Edit")) >= 0)
        m_editingButton->SetEditButtonCaption(caption);
}

void TableConnection::SetButtonEnabledState(const CommandReference& button, bool enabled) {
    button.setEnabled(enabled);
}

void TableConnection::SetEditButtonIcon(const platform::Picture& icon) {
    if (icon.IsNil())
        return;
    if (auto* item = dynamic_cast<platform::DesktopToolbarButton*>(m_editButton.asToolbarButton()))
        item->SetIcon(icon);
}

void TableConnection::SetEntryControlState(platform::DesktopUIControl* control, bool editable) {
    if (!control)
        return;
    if (auto* text = dynamic_cast<platform::DesktopTextControl*>(control)) {
        text->SetReadOnly(!editable);
        text->SetEnabled(true);
    } else {
        control->SetEnabled(editable);
    }
}

} // namespace BindKit
