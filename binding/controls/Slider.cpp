/*
 * Passes the slider's events to the window and the connection, and decides when it holds a value.
 */
#include "binding/controls/Slider.h"

namespace BindKit {

Slider::Slider(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent)
    : EntryControl(window, name, parent) {}

bool Slider::HasValue() const {
    // Strictly greater, so a slider left at its minimum counts as empty.
    return Value() > MinimumValue();
}

void Slider::handleValueChanged() {
    if (ValueChanged)
        ValueChanged();
    reportChangeToConnection();
}

void Slider::handleOpening() {
    SetEnabled(false);
    if (Opening)
        Opening();
}

} // namespace BindKit
