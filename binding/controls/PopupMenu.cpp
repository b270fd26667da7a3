#include "binding/controls/PopupMenu.h"

#include "binding/connection/TableConnection.h"
#include "binding/controls/ChoiceFill.h"
#include "platform/database/DatabaseException.h"

namespace BindKit {

PopupMenu::PopupMenu(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent)
    : EntryControl(window, name, parent) {}

void PopupMenu::Bind(const QList<TableConnection*>& connections) {
    EntryControl::Bind(connections);
    if (AutoPopulate)
        AutoPopulateRows();
}

bool PopupMenu::HasValue() const {
    return !SelectedRowText().isEmpty();
}

void PopupMenu::AutoPopulateRows() {
    // Rows already there (designed or from an earlier fill) stay as they are.
    if (RowCount() != 0)
        return;
    // Without a connection and its database there is nothing to read yet; a later binding fills.
    populateChoices(*this, nullptr, [this](const QString& value) { AddRow(EncodeUTF8(value)); });
}

void PopupMenu::handleSelectionChanged(const QString& itemText) {
    if (SelectionChanged)
        SelectionChanged(itemText);
    reportChangeToConnection();
}

void PopupMenu::handleOpening() {
    SetEnabled(false);
    if (Opening)
        Opening();
}

} // namespace BindKit
