#pragma once

#include "binding/controls/EntryControl.h"
#include "platform/ui/DesktopCheckBox.h"

#include <functional>

namespace BindKit {

// A check box bound to one column, shown ticked for 1 and saved as 1 or 0 by the connection.
class CheckBox : public EntryControl<platform::DesktopCheckBox> {
public:
    CheckBox(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent = nullptr);

    std::function<void()> ValueChanged;
    std::function<void()> Opening;

    bool HasValue() const override; // the box is ticked

protected:
    void handleValueChanged() override;
    void handleOpening() override;
};

} // namespace BindKit
