#pragma once

#include "platform/ui/DesktopUIControl.h"

namespace platform {

// A push button. A default button is pressed by Return (or Enter) anywhere in the window when
// the focused control does not use the key itself; a cancel button by Escape.
class DesktopButton : public DesktopUIControl {
    Q_OBJECT
public:
    DesktopButton(DesktopWindow* window, const QString& name, DesktopUIControl* parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString& caption);
    bool Default() const { return m_default; }
    void SetDefault(bool isDefault);
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool isCancel);

    // Presses the button as a click does (nothing when it is disabled).
    void Press();

    std::function<void()> Pressed;

protected:
    virtual void handlePressed();

private:
    bool m_default = false;
    bool m_cancel = false;
};

} // namespace platform
