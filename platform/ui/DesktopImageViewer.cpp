/*
 * Shows the control's Picture centred, shrunk to fit when it is larger, and takes drops of
 * pictures or of files of chosen MIME types. ImageViewerWidget paints from the owner's m_image and
 * asks the owner's acceptsDrop about every drag. An accepted drop becomes a DragItem with an
 * action and is dispatched to handleDropObject, which calls DropObject. Drops arrive only after
 * AcceptPictureDrop or AcceptFileDrop has turned on setAcceptDrops.
 */
#include "platform/ui/DesktopImageViewer.h"

#include "platform/core/EventDispatch.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QUrl>
#include <QWidget>

namespace platform {

class ImageViewerWidget : public QWidget {
public:
    // A viewer may take the focus by the Tab key (when it is a tab stop), never by a click.
    explicit ImageViewerWidget(DesktopImageViewer* owner) : m_owner(owner) { setFocusPolicy(Qt::TabFocus); }

protected:
    void paintEvent(QPaintEvent*) override {
        // A nil picture paints nothing, not even the focus frame.
        if (m_owner->m_image.IsNil())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QImage image = m_owner->m_image.toImage();
        QSize size = image.size();
        // Images are only ever shrunk: 400x200 in a 200x200 widget becomes 200x100, and a smaller
        // image keeps its own size.
        if (size.width() > width() || size.height() > height())
            size = size.scaled(this->size(), Qt::KeepAspectRatio);
        QRect target(QPoint(0, 0), size);
        target.moveCenter(rect().center());
        p.drawImage(target, image);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = rect();
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
        }
    }
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        // Repaints so the focus frame appears or goes.
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        update();
    }
    void dragEnterEvent(QDragEnterEvent* event) override {
        // Checking on both enter and move means a disabled viewer, or unaccepted data, never shows
        // a drop cursor.
        if (isEnabled() && m_owner->acceptsDrop(*event->mimeData()))
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (isEnabled() && m_owner->acceptsDrop(*event->mimeData()))
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override {
        if (!isEnabled() || !m_owner->acceptsDrop(*event->mimeData()))
            return;
        // Any other action, such as IgnoreAction, is passed on as Default.
        DragItem::Types action = DragItem::Types::Default;
        switch (event->dropAction()) {
        case Qt::CopyAction:
            action = DragItem::Types::Copy;
            break;
        case Qt::MoveAction:
            action = DragItem::Types::Move;
            break;
        case Qt::LinkAction:
            action = DragItem::Types::Link;
            break;
        default:
            break;
        }
        event->acceptProposedAction();
        m_owner->receiveDrop(*event->mimeData(), action);
    }

private:
    DesktopImageViewer* m_owner;
};

DesktopImageViewer::DesktopImageViewer(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : DesktopUIControl(window, name, parent) {
    setWidget(new ImageViewerWidget(this));
}

void DesktopImageViewer::SetImage(const Picture& picture) {
    m_image = picture;
    Refresh();
}

void DesktopImageViewer::AcceptPictureDrop() {
    m_acceptPictures = true;
    widget()->setAcceptDrops(true);
}

void DesktopImageViewer::AcceptFileDrop(const QString& mimeType) {
    // The same type is never added twice, compared without regard to case.
    if (!m_acceptedFileTypes.contains(mimeType, Qt::CaseInsensitive))
        m_acceptedFileTypes.append(mimeType);
    widget()->setAcceptDrops(true);
}

bool DesktopImageViewer::acceptsDrop(const QMimeData& data) const {
    // Picture data is accepted before any file check.
    if (m_acceptPictures && data.hasImage())
        return true;
    if (m_acceptedFileTypes.isEmpty())
        return false;
    // One type database serves every call.
    static const QMimeDatabase types;
    for (const QUrl& url : data.urls()) {
        // Only local files can have their type detected; other URLs are skipped.
        if (!url.isLocalFile())
            continue;
        const QMimeType type = types.mimeTypeForFile(url.toLocalFile());
        for (const QString& accepted : m_acceptedFileTypes)
            if (type.inherits(accepted))
                return true;
    }
    return false;
}

void DesktopImageViewer::receiveDrop(const QMimeData& data, DragItem::Types action) {
    // The item is built from the data before the event is dispatched.
    DragItem item = DragItem::fromMimeData(data);
    dispatchEvent([&] { handleDropObject(item, action); });
}

void DesktopImageViewer::handleDropObject(DragItem& item, DragItem::Types action) {
    if (DropObject)
        DropObject(item, action);
}

} // namespace platform
