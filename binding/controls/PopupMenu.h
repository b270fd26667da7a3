#pragma once

#include "binding/controls/RowChoiceControl.h"
#include "platform/ui/DesktopPopupMenu.h"

namespace BindKit {

// A pop-up menu bound to a text column: the row whose text equals the value is selected. With
// AutoPopulate its rows are filled from the column's distinct values when it is bound, as long
// as it has none.
class PopupMenu : public RowChoiceControl<platform::DesktopPopupMenu> {
public:
    PopupMenu(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent = nullptr);

    bool HasValue() const override; // the selected row's text is not empty
};

} // namespace BindKit
