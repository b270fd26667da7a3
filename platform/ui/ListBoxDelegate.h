#pragma once

#include "platform/graphics/Graphics.h"

#include <QStyledItemDelegate>

namespace platform {

class DesktopListBox;

// A Graphics context over one cell of a list, with the widget's font and the given text colour.
Graphics listCellGraphics(QPainter* painter, const QRect& rect, const QWidget* widget, const QColor& text);

// Paints the cells of a DesktopListBox: the list's background, its PaintCellBackground and
// PaintCellText events, the selection and the cell's text.
class ListBoxDelegate : public QStyledItemDelegate {
public:
    explicit ListBoxDelegate(DesktopListBox* owner) : m_owner(owner) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    DesktopListBox* m_owner;
};

} // namespace platform
