#pragma once

#include "binding/controls/EntryControl.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/DesktopImageViewer.h"

#include <functional>

namespace BindKit {

// An image viewer bound to a picture column. It opens disabled and accepts dropped pictures
// and dropped JPEG files; a drop makes the dropped picture both the shown Image and the value
// CurrentImage. When the connection shows a row, CurrentImage is the column's picture and the
// shown Image a copy scaled to fit.
class ImageViewer : public EntryControl<platform::DesktopImageViewer> {
public:
    ImageViewer(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent = nullptr);

    // The full-size picture that is the control's value; nil for none.
    platform::Picture CurrentImage;

    // Raised with the drop once the control has taken the dropped picture, before the
    // connection hears of the change.
    std::function<void(platform::DragItem& item, platform::DragItem::Types action)> DropObject;
    std::function<void()> Opening;

    bool HasValue() const override; // a picture is shown

protected:
    void handleDropObject(platform::DragItem& item, platform::DragItem::Types action) override;
    void handleOpening() override;
};

} // namespace BindKit
