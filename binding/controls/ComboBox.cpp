/*
 * A combo box whose value is its text: any non-empty text counts, and each text change goes to the
 * window's handler, then the connection.
 */
#include "binding/controls/ComboBox.h"

namespace BindKit {

ComboBox::ComboBox(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent)
    : RowChoiceControl(window, name, parent) {}

bool ComboBox::HasValue() const {
    return !Text().isEmpty();
}

void ComboBox::handleTextChanged() {
    if (TextChanged)
        TextChanged();
    reportChangeToConnection();
}

} // namespace BindKit
