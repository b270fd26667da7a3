#pragma once

#include "binding/controls/EntryControl.h"
#include "platform/ui/DesktopSlider.h"

#include <functional>

namespace BindKit {

// A slider bound to an integer column; at its minimum it counts as holding no value.
class Slider : public EntryControl<platform::DesktopSlider> {
public:
    Slider(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent = nullptr);

    std::function<void()> ValueChanged;
    std::function<void()> Opening;

    bool HasValue() const override; // Value is above MinimumValue

protected:
    void handleValueChanged() override;
    void handleOpening() override;
};

} // namespace BindKit
