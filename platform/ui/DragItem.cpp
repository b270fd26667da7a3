/*
 * Turns dropped data into a list of items and walks it with a cursor that starts at the first
 * item. fromMimeData fills the list through addItem, the accessors read the item under the cursor,
 * and NextItem moves the cursor forward without ever passing the last item. On an empty list the
 * cursor 0 is not below the size 0, so every accessor answers false, nil or empty.
 */
#include "platform/ui/DragItem.h"

#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace platform {

bool DragItem::PictureAvailable() const {
    return m_current < m_items.size() && !m_items[m_current].picture.IsNil();
}

Picture DragItem::ItemPicture() const {
    return m_current < m_items.size() ? m_items[m_current].picture : Picture();
}

bool DragItem::FolderItemAvailable() const {
    return m_current < m_items.size() && !m_items[m_current].path.isEmpty();
}

QString DragItem::FilePath() const {
    return m_current < m_items.size() ? m_items[m_current].path : QString();
}

// With three items the cursor goes 0 to 1 to 2, then the call returns false and the cursor stays
// on 2; with one item or none it returns false at once.
bool DragItem::NextItem() {
    if (m_current + 1 >= m_items.size())
        return false;
    ++m_current;
    return true;
}

void DragItem::addItem(const Picture& picture, const QString& filePath) {
    m_items.append(Item{picture, filePath});
}

DragItem DragItem::fromMimeData(const QMimeData& data) {
    DragItem item;
    // A picture and files dropped together: the picture is carried by the first item.
    Picture picture;
    if (data.hasImage())
        picture = Picture::fromImage(qvariant_cast<QImage>(data.imageData()));
    QStringList paths;
    // Only local file URLs become paths, so a drop of web links alone, without an image, yields no
    // items.
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    if (paths.isEmpty()) {
        if (!picture.IsNil())
            item.addItem(picture, {});
    } else {
        // An image with files a and b gives (picture, a) and (nil, b).
        for (int i = 0; i < paths.size(); ++i)
            item.addItem(i == 0 ? picture : Picture(), paths[i]);
    }
    return item;
}

} // namespace platform
