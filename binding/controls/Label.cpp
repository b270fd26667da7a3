/*
 * A label bound to a column: UpdateText sets the text and then tells the connection, since a label
 * raises no change itself; non-empty text counts as a value.
 */
#include "binding/controls/Label.h"

namespace BindKit {

Label::Label(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent)
    : EntryControl(window, name, parent) {}

void Label::UpdateText(const QString& text) {
    SetText(text);
    reportChangeToConnection();
}

bool Label::HasValue() const {
    return !Text().isEmpty();
}

void Label::handleOpening() {
    SetEnabled(false);
    if (Opening)
        Opening();
}

} // namespace BindKit
