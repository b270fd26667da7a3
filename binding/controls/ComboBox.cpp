#include "binding/controls/ComboBox.h"

#include "binding/connection/TableConnection.h"
#include "binding/controls/ChoiceFill.h"
#include "platform/database/DatabaseException.h"

namespace BindKit {

ComboBox::ComboBox(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent)
    : EntryControl(window, name, parent) {}

void ComboBox::Bind(const QList<TableConnection*>& connections) {
    EntryControl::Bind(connections);
    if (AutoPopulate)
        AutoPopulateRows();
}

bool ComboBox::HasValue() const {
    return !Text().isEmpty();
}

void ComboBox::AutoPopulateRows() {
    // Rows already there (designed or from an earlier fill) stay as they are.
    if (RowCount() != 0)
        return;
    // Without a connection and its database there is nothing to read yet; a later binding fills.
    populateChoices(*this, nullptr, [this](const QString& value) { AddRow(EncodeUTF8(value)); });
}

void ComboBox::handleSelectionChanged(const QString& itemText) {
    if (SelectionChanged)
        SelectionChanged(itemText);
    reportChangeToConnection();
}

void ComboBox::handleTextChanged() {
    if (TextChanged)
        TextChanged();
    reportChangeToConnection();
}

void ComboBox::handleOpening() {
    SetEnabled(false);
    if (Opening)
        Opening();
}

} // namespace BindKit
