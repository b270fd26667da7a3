/*
 * A check box whose value is its tick: HasValue is true only when ticked, a change reaches the
 * window's handler before the connection, and it opens disabled.
 */
#include "binding/controls/CheckBox.h"

namespace BindKit {

CheckBox::CheckBox(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent)
    : EntryControl(window, name, parent) {}

bool CheckBox::HasValue() const {
    return Value();
}

void CheckBox::handleValueChanged() {
    if (ValueChanged)
        ValueChanged();
    reportChangeToConnection();
}

void CheckBox::handleOpening() {
    SetEnabled(false);
    if (Opening)
        Opening();
}

} // namespace BindKit
