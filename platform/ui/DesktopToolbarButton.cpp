/*
 * Maps the button style onto the item's QAction: a toggle button becomes a checkable action whose
 * checked state is Value, and the three spacing styles become separator actions.
 */
#include "platform/ui/DesktopToolbarButton.h"

#include <QAction>

namespace platform {

DesktopToolbarButton::DesktopToolbarButton(const QString& caption) : DesktopToolbarItem(caption) {}

void DesktopToolbarButton::SetButtonStyle(ButtonStyles style) {
    m_style = style;
    action()->setCheckable(style == ButtonStyles::ToggleButton);
    // Separator, Space and FlexibleSpace all give the same separator action; going back to
    // PushButton clears both the checkable and separator flags.
    action()->setSeparator(style == ButtonStyles::Separator || style == ButtonStyles::Space ||
                           style == ButtonStyles::FlexibleSpace);
}

bool DesktopToolbarButton::Value() const {
    return action()->isChecked();
}
void DesktopToolbarButton::SetValue(bool pressed) {
    action()->setChecked(pressed);
}

} // namespace platform
