/*
 * Holds a radio button's caption, enabled state and tooltip, and pushes them to its QRadioButton
 * only while one exists, which is from the time a group adds it. Destroying the button removes it
 * from its group and keeps the group's selected index pointing at the same button.
 */
#include "platform/ui/DesktopRadioButton.h"

#include "platform/ui/DesktopRadioGroup.h"

#include <QRadioButton>

namespace platform {

DesktopRadioButton::DesktopRadioButton(const QString& caption) : m_caption(caption) {}

// Example: with the group's selection at 3, removing index 1 moves it to 2, and removing index 3
// itself leaves no selection.
DesktopRadioButton::~DesktopRadioButton() {
    if (m_group) {
        DesktopRadioGroup* group = m_group;
        m_group = nullptr;
        const int index = int(group->m_buttons.indexOf(this));
        group->m_buttons.removeAll(this);
        if (group->m_selected == index)
            group->m_selected = -1;
        else if (group->m_selected > index && index >= 0)
            --group->m_selected;
    }
    // The QPointer is null if the widget has already been destroyed, and deleting null is a no-op.
    delete m_widget.data();
}

QRadioButton* DesktopRadioButton::widget() const {
    return m_widget;
}

void DesktopRadioButton::SetCaption(const QString& caption) {
    m_caption = caption;
    if (m_widget)
        m_widget->setText(caption);
}

void DesktopRadioButton::SetEnabled(bool enabled) {
    m_enabled = enabled;
    if (m_widget)
        m_widget->setEnabled(enabled);
}

void DesktopRadioButton::SetTooltip(const QString& text) {
    m_tooltip = text;
    if (m_widget)
        m_widget->setToolTip(text);
}

bool DesktopRadioButton::Value() const {
    return m_group && m_group->SelectedItem() == this;
}

} // namespace platform
