#pragma once

#include "binding/controls/EntryControl.h"
#include "platform/ui/DesktopTextField.h"

#include <functional>

namespace BindKit {

// A single-line text bound to one column. It keeps its design Enabled when it opens; the
// connection makes it read-only while a row is only shown.
class TextField : public EntryControl<platform::DesktopTextField> {
public:
    TextField(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent = nullptr);

    // Raised to the window at every change of the text, before the connection hears of it.
    std::function<void()> TextChanged;

    bool HasValue() const override; // the text is not empty (spaces count as a value)

protected:
    void handleTextChanged() override;
};

} // namespace BindKit
