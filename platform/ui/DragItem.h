#pragma once

#include "platform/graphics/Picture.h"

#include <QList>
#include <QString>

class QMimeData;

namespace platform {

// What a drop delivers: one or more items, each a picture or a file. The item in view is the
// first; NextItem moves to the next one.
class DragItem {
public:
    enum class Types { Default = 0, Copy = 1, Move = 2, Link = 3 };

    DragItem() = default;

    bool PictureAvailable() const;
    Picture ItemPicture() const; // nil when the item holds no picture
    bool FolderItemAvailable() const;
    QString FilePath() const; // native path; empty when the item holds no file
    // Moves to the next item; false when there is none.
    bool NextItem();
    int ItemCount() const { return int(m_items.size()); }

    // For the platform: the items of dropped data.
    static DragItem fromMimeData(const QMimeData& data);
    void addItem(const Picture& picture, const QString& filePath);

private:
    struct Item {
        Picture picture;
        QString path;
    };
    QList<Item> m_items;
    int m_current = 0;
};

} // namespace platform
