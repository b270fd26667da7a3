/*
 * Wraps a QGroupBox as the control's widget; Caption and SetCaption read and write its title
 * directly, so no separate copy of the caption is kept.
 */
#include "platform/ui/DesktopGroupBox.h"

#include <QGroupBox>

namespace platform {

DesktopGroupBox::DesktopGroupBox(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : DesktopUIControl(window, name, parent) {
    setWidget(new QGroupBox());
}

QString DesktopGroupBox::Caption() const {
    return static_cast<QGroupBox*>(widget())->title();
}
void DesktopGroupBox::SetCaption(const QString& caption) {
    static_cast<QGroupBox*>(widget())->setTitle(caption);
}

} // namespace platform
