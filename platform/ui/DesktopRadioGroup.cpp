/*
 * Lays out radio buttons in a box and keeps the selection itself in m_selected. The QRadioButtons
 * are not auto-exclusive, so SetSelectedIndex and relayout set every checked state from
 * m_selected. The group owns its DesktopRadioButtons, and a button's destructor removes it from
 * m_buttons and adjusts m_selected, so removal here is done by deleting buttons. Only the selected
 * button, or the first when none is, is offered as a tab stop.
 */
#include "platform/ui/DesktopRadioGroup.h"

#include "platform/core/EventDispatch.h"
#include "platform/core/RuntimeException.h"

#include <QBoxLayout>
#include <QRadioButton>
#include <QWidget>

namespace platform {

DesktopRadioGroup::DesktopRadioGroup(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : DesktopUIControl(window, name, parent) {
    auto* box = new QWidget();
    auto* layout = new QBoxLayout(QBoxLayout::TopToBottom, box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setWidget(box);
}

// The list is copied and cleared, and each m_group nulled, so each button's destructor skips the
// group bookkeeping during teardown.
DesktopRadioGroup::~DesktopRadioGroup() {
    const QList<DesktopRadioButton*> buttons = m_buttons;
    m_buttons.clear();
    for (DesktopRadioButton* button : buttons) {
        button->m_group = nullptr;
        delete button;
    }
}

DesktopRadioButton* DesktopRadioGroup::AddItem(const QString& caption) {
    auto* button = new DesktopRadioButton(caption);
    Add(button);
    return button;
}

void DesktopRadioGroup::Add(DesktopRadioButton* button) {
    if (!button)
        throw NilObjectException(QStringLiteral("The radio button is nil."));
    if (button->m_group == this)
        return;
    if (button->m_group)
        button->m_group->RemoveAt(int(button->m_group->m_buttons.indexOf(button)));
    button->setParent(this);
    button->m_group = this;
    // The widget is parented to the group's box and takes the button's stored caption, enabled
    // state and tooltip.
    auto* radio = new QRadioButton(button->m_caption, widget());
    radio->setAutoExclusive(false);
    radio->setEnabled(button->m_enabled);
    radio->setToolTip(button->m_tooltip);
    button->m_widget = radio;
    // The index is looked up at click time because removals shift positions.
    QObject::connect(radio, &QRadioButton::clicked, this, [this, button] {
        const int index = int(m_buttons.indexOf(button));
        if (index >= 0)
            SetSelectedIndex(index);
    });
    m_buttons.append(button);
    static_cast<QBoxLayout*>(widget()->layout())->addWidget(radio);
    relayout();
}

DesktopRadioButton* DesktopRadioGroup::ItemAt(int index) const {
    if (index < 0 || index >= Count())
        throw OutOfBoundsException(QStringLiteral("Radio button index %1 is out of bounds.").arg(index));
    return m_buttons.at(index);
}

void DesktopRadioGroup::RemoveAt(int index) {
    DesktopRadioButton* button = ItemAt(index);
    delete button; // takes itself out of the group
    relayout();
}

// takeLast removes each button from the list before deletion, so its destructor finds no index and
// leaves m_selected alone; it is reset after the loop.
void DesktopRadioGroup::RemoveAll() {
    while (!m_buttons.isEmpty())
        delete m_buttons.takeLast();
    m_selected = -1;
    relayout();
}

int DesktopRadioGroup::SelectedIndex() const {
    return m_selected;
}

// Checked states are re-applied even for the current index: clicking the selected non-exclusive
// radio unchecks it, and this puts the check back.
void DesktopRadioGroup::SetSelectedIndex(int index) {
    if (index < -1 || index >= Count())
        throw OutOfBoundsException(QStringLiteral("Radio button index %1 is out of bounds.").arg(index));
    for (int i = 0; i < Count(); ++i)
        if (QRadioButton* radio = m_buttons[i]->widget())
            radio->setChecked(i == index);
    if (index == m_selected)
        return;
    m_selected = index;
    // The tab stop follows the selection, so it must be recomputed on every change.
    tabStopsChanged();
    DesktopRadioButton* selected = index >= 0 ? m_buttons[index] : nullptr;
    dispatchEvent([&] { handleSelectionChanged(selected); });
}

DesktopRadioButton* DesktopRadioGroup::SelectedItem() const {
    return m_selected >= 0 ? m_buttons[m_selected] : nullptr;
}

void DesktopRadioGroup::SetOrientation(Orientations orientation) {
    m_orientation = orientation;
    static_cast<QBoxLayout*>(widget()->layout())
        ->setDirection(orientation == Orientations::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

// Syncs every widget's checked state with m_selected after buttons are added or removed.
void DesktopRadioGroup::relayout() {
    for (int i = 0; i < Count(); ++i)
        if (QRadioButton* radio = m_buttons[i]->widget())
            radio->setChecked(i == m_selected);
    tabStopsChanged();
}

QList<QWidget*> DesktopRadioGroup::tabWidgets() const {
    if (m_buttons.isEmpty())
        return {};
    // Keyboard focus enters the group at the selected button, or at the first when none is
    // selected.
    DesktopRadioButton* stop = m_selected >= 0 ? m_buttons[m_selected] : m_buttons.first();
    if (QRadioButton* radio = stop->widget())
        return {radio};
    return {};
}

void DesktopRadioGroup::handleSelectionChanged(DesktopRadioButton* button) {
    if (SelectionChanged)
        SelectionChanged(button);
}

} // namespace platform
