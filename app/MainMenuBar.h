#pragma once

#include "platform/ui/DesktopMenuBar.h"

#include <QString>

// The application's one menu bar: File (Exit), Edit (the standard editing items, which act
// on the focused text control) and an empty Help menu.
class MainMenuBar : public platform::DesktopMenuBar {
public:
    MainMenuBar();

private:
    void buildFileMenu();
    void buildEditMenu();
    void buildHelpMenu();

    // Sets an item's properties in the order the bar has always set them, then appends it to
    // the bar (menu empty) or to the bar's menu of that name.
    void addItem(platform::DesktopMenuItem* item, const QString& name, const QString& text, const QString& shortcut,
                 bool hasShortcut, const QString& menu = QString());
};

// The single menu bar, made on the first call.
class MainMenuBar* MainMenuBar();
