/*
 * Reports each text change to the window's TextChanged first and then to the connection, and
 * counts any non-empty text as a value.
 */
#include "binding/controls/TextField.h"

namespace BindKit {

TextField::TextField(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent)
    : EntryControl(window, name, parent) {}

bool TextField::HasValue() const {
    return !Text().isEmpty();
}

void TextField::handleTextChanged() {
    if (TextChanged)
        TextChanged();
    reportChangeToConnection();
}

} // namespace BindKit
