/*
 * Builds the whole bar in its constructor, in a fixed order of File, Edit, then Help, through
 * addItem. addItem sets an item's properties and appends it either to the bar itself or to a menu
 * found by name with Child. A top-level menu must therefore be added before its items.
 * MainMenuBar() shares the class's name, so the class is written "class MainMenuBar" wherever both
 * are in scope.
 */
#include "app/MainMenuBar.h"

#include "platform/ui/DesktopQuitMenuItem.h"

MainMenuBar::MainMenuBar() {
    buildFileMenu();
    buildEditMenu();
    buildHelpMenu();
}

void MainMenuBar::addItem(platform::DesktopMenuItem* item, const QString& name, const QString& text,
                          const QString& shortcut, bool hasShortcut, const QString& menu) {
    item->Name = name;
    item->AutoEnabled = true;
    item->SetText(text);
    item->SetVisible(true);
    if (hasShortcut)
        item->SetShortcut(shortcut);
    // An empty menu name means a top-level menu. Any other name must already be on the bar, or
    // Child has nothing to return.
    if (menu.isEmpty())
        AddMenu(item);
    else
        Child(menu)->AddMenu(item);
}

void MainMenuBar::buildFileMenu() {
    // Top-level menus pass hasShortcut true with an empty shortcut, so SetShortcut is still called
    // with an empty string.
    addItem(new platform::DesktopMenuItem, QStringLiteral("FileMenu"), QStringLiteral("&File"), QString(), true);
    // The quit item quits through the application, which first closes the windows, so the
    // main window's Closing still writes the data file.
    addItem(new platform::DesktopQuitMenuItem, QStringLiteral("FileQuit"), QStringLiteral("E&xit"), QString(), true,
            QStringLiteral("FileMenu"));
}

void MainMenuBar::buildEditMenu() {
    addItem(new platform::DesktopMenuItem, QStringLiteral("EditMenu"), QStringLiteral("&Edit"), QString(), true);
    struct Item {
        const char* name;
        const char* text;
        const char* shortcut; // nullptr: a separator, which gets no shortcut at all
    };
    // EditClear has an empty shortcut rather than nullptr, so SetShortcut is called with an empty
    // string. Only the "-" separators skip SetShortcut.
    static const Item items[] = {
        {"EditUndo", "&Undo", "Ctrl+Z"},  {"EditSeparator1", "-", nullptr},           {"EditCut", "Cu&t", "Ctrl+X"},
        {"EditCopy", "&Copy", "Ctrl+C"},  {"EditPaste", "&Paste", "Ctrl+V"},          {"EditClear", "&Delete", ""},
        {"EditSeparator2", "-", nullptr}, {"EditSelectAll", "Select &All", "Ctrl+A"},
    };
    for (const Item& item : items) {
        // nullptr becomes "" because fromLatin1 needs some text. The real choice is carried by the
        // hasShortcut flag.
        addItem(new platform::DesktopMenuItem, QString::fromLatin1(item.name), QString::fromLatin1(item.text),
                QString::fromLatin1(item.shortcut ? item.shortcut : ""), item.shortcut != nullptr,
                QStringLiteral("EditMenu"));
    }
}

void MainMenuBar::buildHelpMenu() {
    addItem(new platform::DesktopMenuItem, QStringLiteral("HelpMenu"), QStringLiteral("&Help"), QString(), true);
}

class MainMenuBar* MainMenuBar() {
    // The pointer is made on the first call, and that same bar is returned on every later call.
    static class MainMenuBar* bar = new class MainMenuBar;
    return bar;
}
