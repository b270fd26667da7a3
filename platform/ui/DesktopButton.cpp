/*
 * Wraps a QPushButton whose clicks, from the user or from Press, go through dispatchEvent to
 * handlePressed and then to Pressed. SetDefault passes its flag on to the widget.
 */
#include "platform/ui/DesktopButton.h"

#include "platform/core/EventDispatch.h"

#include <QPushButton>

namespace platform {

DesktopButton::DesktopButton(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : DesktopUIControl(window, name, parent) {
    auto* button = new QPushButton();
    // Off, so focus alone never makes this the default button; only SetDefault does.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, this, [this] { dispatchEvent([this] { handlePressed(); }); });
    setWidget(button);
}

QString DesktopButton::Caption() const {
    return static_cast<QPushButton*>(widget())->text();
}
void DesktopButton::SetCaption(const QString& caption) {
    static_cast<QPushButton*>(widget())->setText(caption);
}

void DesktopButton::SetDefault(bool isDefault) {
    m_default = isDefault;
    static_cast<QPushButton*>(widget())->setDefault(isDefault);
}

void DesktopButton::SetCancel(bool isCancel) {
    // Only stored here; the widget is left unchanged.
    m_cancel = isCancel;
}

void DesktopButton::Press() {
    if (widget() && widget()->isEnabled())
        static_cast<QPushButton*>(widget())->click();
}

void DesktopButton::handlePressed() {
    if (Pressed)
        Pressed();
}

} // namespace platform
