#pragma once

#include "binding/controls/RowChoiceControl.h"
#include "platform/ui/DesktopComboBox.h"

#include <functional>

namespace BindKit {

// A combo box bound to a text column, whose text may also be typed. With AutoPopulate its list
// is filled from the column's distinct values when it is bound, as long as the list is still
// empty.
class ComboBox : public RowChoiceControl<platform::DesktopComboBox> {
public:
    ComboBox(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent = nullptr);

    std::function<void()> TextChanged;

    bool HasValue() const override; // the text is not empty

protected:
    void handleTextChanged() override;
};

} // namespace BindKit
