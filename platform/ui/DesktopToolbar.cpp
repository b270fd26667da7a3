/*
 * Wraps a fixed QToolBar (not movable, not floatable) that shows each item through the item's
 * QAction, in the same order as m_items. Adding an item inserts its action and connects the
 * action's triggered signal, so a click or PressItem raises Pressed through dispatchEvent.
 * Removing an item takes its action off the bar and deletes the item. Items point back through
 * m_toolbar, which is cleared whenever the toolbar lets them go.
 */
#include "platform/ui/DesktopToolbar.h"

#include "platform/core/EventDispatch.h"
#include "platform/core/RuntimeException.h"

#include <QAction>
#include <QToolBar>

namespace platform {

DesktopToolbar::DesktopToolbar(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : DesktopUIControl(window, name, parent) {
    auto* bar = new QToolBar();
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setMovable(false);
    bar->setFloatable(false);
    setWidget(bar);
}

DesktopToolbar::~DesktopToolbar() {
    // Items were parented to the toolbar in AddButtonAt, so the QObject base deletes them
    // afterwards; clearing the back-pointer first keeps Toolbar() from returning a toolbar that is
    // being destroyed.
    for (DesktopToolbarItem* item : std::as_const(m_items))
        item->m_toolbar = nullptr;
}

void DesktopToolbar::AddButton(DesktopToolbarItem* item) {
    AddButtonAt(Count(), item);
}

void DesktopToolbar::AddButtonAt(int index, DesktopToolbarItem* item) {
    if (!item)
        throw NilObjectException(QStringLiteral("The toolbar item is nil."));
    // Out-of-range indexes are clamped, not rejected: -3 becomes 0, and 9 with 4 items becomes 4,
    // which appends.
    const int at = qBound(0, index, Count());
    item->setParent(this);
    item->m_toolbar = this;
    auto* bar = static_cast<QToolBar*>(widget());
    // Inserting before the action of the item now at that position keeps the bar's order equal to
    // m_items; a null position appends.
    bar->insertAction(at < Count() ? m_items[at]->action() : nullptr, item->action());
    m_items.insert(at, item);
    QPointer<DesktopToolbarItem> guard(item);
    QObject::connect(item->action(), &QAction::triggered, this, [this, guard] {
        // Once the item is gone, the handler raises nothing.
        if (guard)
            dispatchEvent([&] { handlePressed(guard.data()); });
    });
}

void DesktopToolbar::RemoveButtonAt(int index) {
    // ButtonAt throws on a bad index before the list or the bar is touched.
    DesktopToolbarItem* item = ButtonAt(index);
    m_items.removeAt(index);
    static_cast<QToolBar*>(widget())->removeAction(item->action());
    item->m_toolbar = nullptr;
    delete item;
}

DesktopToolbarItem* DesktopToolbar::ButtonAt(int index) const {
    if (index < 0 || index >= Count())
        throw OutOfBoundsException(QStringLiteral("Toolbar item index %1 is out of bounds.").arg(index));
    return m_items[index];
}

void DesktopToolbar::PressItem(DesktopToolbarItem* item) {
    // Only an enabled item on this toolbar, with the toolbar's widget enabled, is triggered; the
    // trigger raises Pressed through the connection made in AddButtonAt.
    if (item && m_items.contains(item) && item->Enabled() && widget() && widget()->isEnabled())
        item->action()->trigger();
}

QWidget* DesktopToolbar::itemWidget(DesktopToolbarItem* item) const {
    return item ? static_cast<QToolBar*>(widget())->widgetForAction(item->action()) : nullptr;
}

void DesktopToolbar::handlePressed(DesktopToolbarItem* item) {
    if (Pressed)
        Pressed(item);
}

} // namespace platform
