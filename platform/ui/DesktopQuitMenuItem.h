#pragma once

#include "platform/ui/DesktopMenuItem.h"

namespace platform {

// The menu item that quits the application (DesktopApplication::Quit) when chosen and its
// MenuItemSelected does not handle it.
class DesktopQuitMenuItem : public DesktopMenuItem {
    Q_OBJECT
public:
    explicit DesktopQuitMenuItem(const QString& text = QString(), const QString& shortcut = QString());

protected:
    bool handleMenuItemSelected() override;
};

} // namespace platform
