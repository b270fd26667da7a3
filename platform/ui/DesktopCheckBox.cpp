/*
 * Wraps a QCheckBox; each toggle, from a click or from SetValue, goes through dispatchEvent to
 * handleValueChanged and then to ValueChanged.
 */
#include "platform/ui/DesktopCheckBox.h"

#include "platform/core/EventDispatch.h"

#include <QCheckBox>

namespace platform {

DesktopCheckBox::DesktopCheckBox(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : DesktopUIControl(window, name, parent) {
    auto* box = new QCheckBox();
    QObject::connect(box, &QCheckBox::toggled, this, [this] { dispatchEvent([this] { handleValueChanged(); }); });
    setWidget(box);
}

QString DesktopCheckBox::Caption() const {
    return static_cast<QCheckBox*>(widget())->text();
}
void DesktopCheckBox::SetCaption(const QString& caption) {
    static_cast<QCheckBox*>(widget())->setText(caption);
}
bool DesktopCheckBox::Value() const {
    return static_cast<QCheckBox*>(widget())->isChecked();
}
void DesktopCheckBox::SetValue(bool value) {
    // setChecked emits toggled only when the state changes, so SetValue(true) on a checked box
    // raises no ValueChanged.
    static_cast<QCheckBox*>(widget())->setChecked(value);
}

void DesktopCheckBox::handleValueChanged() {
    if (ValueChanged)
        ValueChanged();
}

} // namespace platform
