/*
 * Wraps a QSlider whose value range starts at 0 to 100 and which starts horizontal. Each accessor
 * reads or writes the slider directly. Every valueChanged signal, whether from the user or from a
 * setter, goes through dispatchEvent to handleValueChanged and then to ValueChanged.
 */
#include "platform/ui/DesktopSlider.h"

#include "platform/core/EventDispatch.h"

#include <QSlider>

namespace platform {

namespace {
QSlider* slider(const DesktopUIControl* control) {
    return static_cast<QSlider*>(control->widget());
}
} // namespace

DesktopSlider::DesktopSlider(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : DesktopUIControl(window, name, parent) {
    auto* s = new QSlider(Qt::Horizontal);
    s->setRange(0, 100);
    QObject::connect(s, &QSlider::valueChanged, this, [this] { dispatchEvent([this] { handleValueChanged(); }); });
    setWidget(s);
}

int DesktopSlider::Value() const {
    return slider(this)->value();
}
void DesktopSlider::SetValue(int value) {
    // QSlider clamps the value into its range, so setting 150 with a maximum of 100 gives 100.
    slider(this)->setValue(value);
}
int DesktopSlider::MinimumValue() const {
    return slider(this)->minimum();
}
void DesktopSlider::SetMinimumValue(int value) {
    // QSlider keeps the maximum at least as large as the minimum and pulls the value into the new
    // range. If the value moves, ValueChanged is raised.
    slider(this)->setMinimum(value);
}
int DesktopSlider::MaximumValue() const {
    return slider(this)->maximum();
}
void DesktopSlider::SetMaximumValue(int value) {
    slider(this)->setMaximum(value);
}
int DesktopSlider::LineStep() const {
    return slider(this)->singleStep();
}
void DesktopSlider::SetLineStep(int step) {
    slider(this)->setSingleStep(step);
}
int DesktopSlider::PageStep() const {
    return slider(this)->pageStep();
}
void DesktopSlider::SetPageStep(int step) {
    slider(this)->setPageStep(step);
}
void DesktopSlider::SetVertical(bool vertical) {
    slider(this)->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
}

void DesktopSlider::handleValueChanged() {
    if (ValueChanged)
        ValueChanged();
}

} // namespace platform
