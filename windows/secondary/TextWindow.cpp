/*
 * Sets up the frame and the text area that the windows derived from TextWindow share.
 */
#include "windows/secondary/TextWindow.h"

#include "platform/ui/DesktopTextArea.h"

using namespace platform;

// One flag drives all three title bar buttons, and the 64-pixel minimum stops the window from
// being shrunk to nothing.
TextWindow::TextWindow(const QString& title, int width, int height, bool titleBarButtons) {
    SetTitle(title);
    SetSize(width, height);
    SetMinimumSize(64, 64);
    SetMaximumSize(32000, 32000);
    SetResizeable(true);
    SetTitleBarButtons(titleBarButtons, titleBarButtons, titleBarButtons);
    SetLocation(Locations::MainScreen);
}

DesktopTextArea* TextWindow::makeTextArea(const QString& name, int width, int height, double fontSize) {
    auto* area = new DesktopTextArea(this, name);
    area->SetBounds(0, 0, width, height);
    // Locked on every side, the area stretches as the resizable window does.
    area->SetLocks(true, true, true, true);
    area->SetFont(QStringLiteral("System"), fontSize);
    area->SetBackgroundColor(QColor(255, 255, 255));
    area->SetTextColor(QColor(0, 0, 0));
    area->SetHasBorder(true);
    area->SetHasVerticalScrollbar(true);
    area->SetHasHorizontalScrollbar(false);
    // With tabs refused, Tab moves the focus instead of typing a tab.
    area->SetAllowTabs(false);
    return area;
}
