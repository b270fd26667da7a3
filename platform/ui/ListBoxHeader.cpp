/*
 * Paints each heading section of a DesktopListBox in two layers, each first offered to the owning
 * list through dispatchEvent: the background, where the style's raised header section is drawn if
 * the handler returns false, and the content, where the heading text is drawn if the handler
 * returns false, plus a sort arrow on the sorting column. Both handlers share one Graphics made
 * for the section's rect.
 */
#include "platform/ui/ListBoxHeader.h"

#include "platform/core/EventDispatch.h"
#include "platform/ui/DesktopListBox.h"
#include "platform/ui/ListBoxDelegate.h"
#include "platform/ui/ListBoxModel.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace platform {

ListBoxHeader::ListBoxHeader(DesktopListBox* owner) : QHeaderView(Qt::Horizontal), m_owner(owner) {
    setSectionsClickable(true);
    setHighlightSections(false);
}

void ListBoxHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid())
        return;
    // Saved and restored around the whole section so painter state changed while drawing it does
    // not carry over to the next section.
    painter->save();
    Graphics g = listCellGraphics(painter, rect, this, palette().buttonText().color());
    const bool background = dispatchEvent(false, [&] { return m_owner->handlePaintHeaderBackground(g, logicalIndex); });
    if (!background) {
        QStyleOptionHeader opt;
        opt.initFrom(this);
        opt.rect = rect;
        opt.section = logicalIndex;
        opt.orientation = Qt::Horizontal;
        opt.state |= QStyle::State_Raised;
        style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    }
    const bool content = dispatchEvent(false, [&] { return m_owner->handlePaintHeaderContent(g, logicalIndex); });
    if (!content) {
        // The same Graphics went to both handlers, so its colour is set again before the default
        // text.
        g.DrawingColor = palette().buttonText().color();
        const QStringList& headers = m_owner->m_model->headers;
        const QString text = logicalIndex < headers.size() ? headers[logicalIndex] : QString();
        // Coordinates are relative to the section; this centres the text line vertically, e.g.
        // height 24, text height 14, ascent 11 gives baseline 5 + 11 = 16.
        const int y = int((rect.height() - g.TextHeight()) / 2 + g.TextAscent());
        g.DrawText(text, 4, y);
        if (m_owner->m_sortColumn == logicalIndex) {
            QStyleOptionHeader arrow;
            arrow.initFrom(this);
            // A 10 by 8 box ending 4 pixels inside the right edge, centred vertically.
            arrow.rect = QRect(rect.right() - 14, rect.top() + rect.height() / 2 - 4, 10, 8);
            arrow.sortIndicator =
                m_owner->ColumnSortDirectionAt(logicalIndex) == DesktopListBox::SortDirections::Descending
                    ? QStyleOptionHeader::SortDown
                    : QStyleOptionHeader::SortUp;
            style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, painter, this);
        }
    }
    painter->restore();
}

} // namespace platform
