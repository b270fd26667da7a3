/*
 * Builds the pop-up menu on the shared row-choice control and decides when it holds a value.
 */
#include "binding/controls/PopupMenu.h"

namespace BindKit {

PopupMenu::PopupMenu(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent)
    : RowChoiceControl(window, name, parent) {}

bool PopupMenu::HasValue() const {
    return !SelectedRowText().isEmpty();
}

} // namespace BindKit
