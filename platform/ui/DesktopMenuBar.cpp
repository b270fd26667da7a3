/*
 * Fills a Qt menu bar with the action of each top-level menu, replacing whatever the bar held
 * before.
 */
#include "platform/ui/DesktopMenuBar.h"

#include <QMenuBar>

namespace platform {

DesktopMenuBar::DesktopMenuBar() = default;

void DesktopMenuBar::populate(QMenuBar* bar) const {
    bar->clear();
    for (int i = 0; i < Count(); ++i)
        bar->addAction(MenuAt(i)->action());
}

} // namespace platform
