/*
 * An image viewer whose value is CurrentImage. A drop sets both that value and the shown image,
 * then calls the window's DropObject and tells the connection. Opening disables the viewer and
 * accepts pictures and JPEG files.
 */
#include "binding/controls/ImageViewer.h"

namespace BindKit {

ImageViewer::ImageViewer(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent)
    : EntryControl(window, name, parent) {}

bool ImageViewer::HasValue() const {
    return !Image().IsNil();
}

void ImageViewer::handleDropObject(platform::DragItem& item, platform::DragItem::Types action) {
    // Only the first dropped item counts; a picture wins over a file.
    platform::Picture picture;
    // A drop with neither a picture nor a file leaves the picture nil, clearing the viewer and its
    // value.
    if (item.PictureAvailable())
        picture = item.ItemPicture();
    else if (item.FolderItemAvailable())
        picture = platform::Picture::Open(item.FilePath());
    CurrentImage = picture;
    SetImage(picture);
    if (DropObject)
        DropObject(item, action);
    reportChangeToConnection();
}

void ImageViewer::handleOpening() {
    SetEnabled(false);
    AcceptPictureDrop();
    AcceptFileDrop(QStringLiteral("image/jpeg"));
    if (Opening)
        Opening();
}

} // namespace BindKit
