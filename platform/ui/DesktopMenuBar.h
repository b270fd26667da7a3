#pragma once

#include "platform/ui/DesktopMenuItem.h"

class QMenuBar;

namespace platform {

// A menu bar: its sub-items (AddMenu) are the menus shown on the bar, in order. Every window
// that shows the bar builds its own Qt menu bar from it, and follows later changes.
class DesktopMenuBar : public DesktopMenuItem {
    Q_OBJECT
public:
    DesktopMenuBar();

    // For the platform: fills a Qt menu bar with the menus.
    void populate(QMenuBar* bar) const;

signals:
    void menusChanged();

protected:
    bool isMenuBar() const override { return true; }
};

} // namespace platform
