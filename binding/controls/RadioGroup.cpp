#include "binding/controls/RadioGroup.h"

#include "binding/connection/TableConnection.h"
#include "binding/controls/ChoiceFill.h"
#include "platform/database/DatabaseException.h"

namespace BindKit {

RadioGroup::RadioGroup(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent)
    : EntryControl(window, name, parent) {}

void RadioGroup::Bind(const QList<TableConnection*>& connections) {
    EntryControl::Bind(connections);
    if (AutoPopulate)
        AutoPopulateRows();
}

bool RadioGroup::HasValue() const {
    return SelectedIndex() != -1;
}

void RadioGroup::AutoPopulateRows() {
    // A group designed with one button stands for "one button per value". Once filled it
    // stays as it is, also when the column held a single value and it again has one button:
    // rebuilding it at every binding would drop the user's choice.
    if (m_populated || Count() != 1)
        return;
    populateChoices(
        *this,
        [this] {
            m_populated = true;
            RemoveAll();
        },
        [this](const QString& value) { Add(new platform::DesktopRadioButton(value)); });
}

void RadioGroup::handleSelectionChanged(platform::DesktopRadioButton* button) {
    if (SelectionChanged)
        SelectionChanged(button);
    reportChangeToConnection();
}

void RadioGroup::handleOpening() {
    SetEnabled(false);
    if (Opening)
        Opening();
}

} // namespace BindKit
