#pragma once

#include "platform/graphics/Picture.h"
#include "platform/ui/DesktopUIControl.h"
#include "platform/ui/DragItem.h"

#include <QStringList>

namespace platform {

// Shows a picture centred in the control, scaled down (never up) to fit it. It accepts
// dropped pictures and dropped files once told to; DropObject is raised with the drop.
class DesktopImageViewer : public DesktopUIControl {
    Q_OBJECT
public:
    DesktopImageViewer(DesktopWindow* window, const QString& name, DesktopUIControl* parent = nullptr);

    Picture Image() const { return m_image; }
    void SetImage(const Picture& picture);

    // Accept drops of pictures, and of files of a MIME type ("image/jpeg").
    void AcceptPictureDrop();
    void AcceptFileDrop(const QString& mimeType);
    bool acceptsDrop(const QMimeData& data) const;

    std::function<void(DragItem& item, DragItem::Types action)> DropObject;

    // For tests and the platform: hands a drop to the viewer as the window does.
    void receiveDrop(const QMimeData& data, DragItem::Types action = DragItem::Types::Copy);

protected:
    virtual void handleDropObject(DragItem& item, DragItem::Types action);

private:
    friend class ImageViewerWidget;
    Picture m_image;
    bool m_acceptPictures = false;
    QStringList m_acceptedFileTypes;
};

} // namespace platform
