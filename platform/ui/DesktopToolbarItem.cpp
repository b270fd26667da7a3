/*
 * Keeps a toolbar item's caption, enabled, tooltip and visible state only on the QAction it
 * creates as its child, so the toolbar shows each change at once. Only the icon is also stored, as
 * the Picture given, and Icon() returns that stored value, not the action's QIcon.
 */
#include "platform/ui/DesktopToolbarItem.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>

namespace platform {

DesktopToolbarItem::DesktopToolbarItem(const QString& caption) : m_action(new QAction(caption, this)) {}

DesktopToolbarItem::~DesktopToolbarItem() = default;

QString DesktopToolbarItem::Caption() const {
    return m_action->text();
}
void DesktopToolbarItem::SetCaption(const QString& caption) {
    m_action->setText(caption);
}

void DesktopToolbarItem::SetIcon(const Picture& icon) {
    m_icon = icon;
    // A nil picture clears the action's icon; any other picture is converted through a QImage into
    // a pixmap icon.
    m_action->setIcon(icon.IsNil() ? QIcon() : QIcon(QPixmap::fromImage(icon.toImage())));
}

bool DesktopToolbarItem::Enabled() const {
    return m_action->isEnabled();
}
void DesktopToolbarItem::SetEnabled(bool enabled) {
    m_action->setEnabled(enabled);
}
QString DesktopToolbarItem::Tooltip() const {
    return m_action->toolTip();
}
void DesktopToolbarItem::SetTooltip(const QString& text) {
    m_action->setToolTip(text);
}
bool DesktopToolbarItem::Visible() const {
    return m_action->isVisible();
}
void DesktopToolbarItem::SetVisible(bool visible) {
    m_action->setVisible(visible);
}

} // namespace platform
