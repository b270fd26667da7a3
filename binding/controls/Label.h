#pragma once

#include "binding/controls/EntryControl.h"
#include "platform/ui/DesktopLabel.h"

#include <functional>

namespace BindKit {

// A label bound to one column. A label has no change event of its own: a window that changes
// a bound label's text by program does it through UpdateText so the connection notices.
class Label : public EntryControl<platform::DesktopLabel> {
public:
    Label(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent = nullptr);

    std::function<void()> Opening;

    void UpdateText(const QString& text);
    bool HasValue() const override; // the text is not empty

protected:
    void handleOpening() override;
};

} // namespace BindKit
