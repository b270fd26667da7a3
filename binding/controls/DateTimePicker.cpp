#include "binding/controls/DateTimePicker.h"

namespace BindKit {

DateTimePicker::DateTimePicker(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent)
    : EntryControl(window, name, parent) {}

bool DateTimePicker::HasValue() const {
    return true;
}

void DateTimePicker::handleDateChanged(const QDateTime& value) {
    // The picker sets its own date while the window is being made; only a bound picker's
    // changes mean anything.
    if (!Connector)
        return;
    if (DateChanged)
        DateChanged(value);
    reportChangeToConnection();
}

void DateTimePicker::handleOpening() {
    SetEnabled(false);
    if (Opening)
        Opening();
}

} // namespace BindKit
