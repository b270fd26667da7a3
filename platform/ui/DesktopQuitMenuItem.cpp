/*
 * Quit menu item: it sets Qt's quit role on its action. When neither its handler nor the edit
 * commands take the choice, it quits the DesktopApplication, or, if there is none, exits Qt's
 * event loop with code 0.
 */
#include "platform/ui/DesktopQuitMenuItem.h"

#include "platform/ui/DesktopApplication.h"

#include <QAction>
#include <QCoreApplication>

namespace platform {

DesktopQuitMenuItem::DesktopQuitMenuItem(const QString& text, const QString& shortcut)
    : DesktopMenuItem(text, shortcut) {
    action()->setMenuRole(QAction::QuitRole);
}

bool DesktopQuitMenuItem::handleMenuItemSelected() {
    if (DesktopMenuItem::handleMenuItemSelected())
        return true;
    if (DesktopApplication* app = DesktopApplication::instance())
        app->Quit();
    else
        QCoreApplication::exit(0);
    return true;
}

} // namespace platform
