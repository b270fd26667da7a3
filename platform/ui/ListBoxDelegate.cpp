#include "platform/ui/ListBoxDelegate.h"

#include "platform/core/EventDispatch.h"
#include "platform/graphics/SystemFont.h"
#include "platform/ui/DesktopListBox.h"
#include "platform/ui/ListBoxModel.h"

#include <QPainter>

namespace platform {

Graphics listCellGraphics(QPainter* painter, const QRect& rect, const QWidget* widget, const QColor& text) {
    Graphics g(painter, QRectF(rect));
    const QFont font = widget->font();
    g.FontName = font.family();
    g.FontSize = sizeFromQtPoints(font.pointSizeF(), widget);
    g.Bold = font.bold();
    g.Italic = font.italic();
    g.DrawingColor = text;
    return g;
}

void ListBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QRect rect = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    painter->save();
    painter->fillRect(rect, palette.base());
    Graphics g = listCellGraphics(painter, rect, option.widget, palette.text().color());
    const int row = index.row();
    const int column = index.column();
    const bool background = dispatchEvent(false, [&] { return m_owner->handlePaintCellBackground(g, row, column); });
    if (!background && selected)
        painter->fillRect(rect, palette.highlight());
    g.DrawingColor = selected && !background ? palette.highlightedText().color() : palette.text().color();
    const double ascent = g.TextAscent();
    const int x = 4;
    const int y = int((rect.height() - g.TextHeight()) / 2 + ascent);
    const bool text = dispatchEvent(false, [&] { return m_owner->handlePaintCellText(g, row, column, x, y); });
    if (!text) {
        const QString value = m_owner->m_model->cell(row, column);
        if (!value.isEmpty()) {
            const QString elided =
                QFontMetrics(option.widget->font()).elidedText(value, Qt::ElideRight, qMax(0, rect.width() - x - 2));
            g.DrawText(elided, x, y);
        }
    }
    painter->restore();
}

} // namespace platform
