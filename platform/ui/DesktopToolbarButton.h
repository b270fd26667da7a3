#pragma once

#include "platform/ui/DesktopToolbarItem.h"

namespace platform {

// A toolbar button: a push button, a toggle button, or a separator or space between items.
class DesktopToolbarButton : public DesktopToolbarItem {
    Q_OBJECT
public:
    enum class ButtonStyles { PushButton = 0, ToggleButton = 1, Separator = 2, Space = 3, FlexibleSpace = 4 };

    explicit DesktopToolbarButton(const QString& caption = QString());

    ButtonStyles ButtonStyle() const { return m_style; }
    void SetButtonStyle(ButtonStyles style);
    // The pressed state of a toggle button.
    bool Value() const;
    void SetValue(bool pressed);

private:
    ButtonStyles m_style = ButtonStyles::PushButton;
};

} // namespace platform
