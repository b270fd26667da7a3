#include "binding/controls/TextArea.h"

namespace BindKit {

TextArea::TextArea(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent)
    : EntryControl(window, name, parent) {}

bool TextArea::HasValue() const {
    return !Text().isEmpty();
}

void TextArea::handleTextChanged() {
    if (TextChanged)
        TextChanged();
    reportChangeToConnection();
}

void TextArea::handleOpening() {
    // The connection decides when the control may be used; until then it is off.
    SetEnabled(false);
    if (Opening)
        Opening();
}

} // namespace BindKit
