#pragma once

#include "binding/controls/EntryControl.h"
#include "platform/ui/DesktopTextArea.h"

#include <functional>

namespace BindKit {

// A multi-line text bound to one column; disabled when it opens.
class TextArea : public EntryControl<platform::DesktopTextArea> {
public:
    TextArea(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent = nullptr);

    std::function<void()> TextChanged;
    std::function<void()> Opening;

    bool HasValue() const override; // the text is not empty

protected:
    void handleTextChanged() override;
    void handleOpening() override;
};

} // namespace BindKit
