#pragma once

#include "platform/ui/DesktopUIControl.h"

namespace platform {

// A check box. ValueChanged follows every change of Value, by a click or by assignment.
class DesktopCheckBox : public DesktopUIControl {
    Q_OBJECT
public:
    DesktopCheckBox(DesktopWindow* window, const QString& name, DesktopUIControl* parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString& caption);
    bool Value() const;
    void SetValue(bool value);

    std::function<void()> ValueChanged;

protected:
    virtual void handleValueChanged();
};

} // namespace platform
