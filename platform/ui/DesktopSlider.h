#pragma once

#include "platform/ui/DesktopUIControl.h"

namespace platform {

// A horizontal (or vertical) slider over whole numbers. ValueChanged follows every change of
// Value, by the user or by assignment.
class DesktopSlider : public DesktopUIControl {
    Q_OBJECT
public:
    DesktopSlider(DesktopWindow* window, const QString& name, DesktopUIControl* parent = nullptr);

    int Value() const;
    void SetValue(int value); // kept within MinimumValue..MaximumValue
    int MinimumValue() const;
    void SetMinimumValue(int value);
    int MaximumValue() const;
    void SetMaximumValue(int value);
    int LineStep() const;
    void SetLineStep(int step);
    int PageStep() const;
    void SetPageStep(int step);
    void SetVertical(bool vertical);

    std::function<void()> ValueChanged;

protected:
    virtual void handleValueChanged();
};

} // namespace platform
