#include "platform/ui/ListBoxView.h"

#include "platform/core/EventDispatch.h"
#include "platform/ui/DesktopListBox.h"
#include "platform/ui/ListBoxDelegate.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>

namespace platform {

void ListBoxView::setModel(QAbstractItemModel* model) {
    if (QAbstractItemModel* old = this->model())
        old->disconnect(this);
    QTableView::setModel(model);
    m_appendedFrom = -1;
    m_wholeLayout = true;
    if (!model)
        return;
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        const bool atEnd = !parent.isValid() && last == this->model()->rowCount() - 1;
        if (!atEnd)
            m_wholeLayout = true;
        else if (m_appendedFrom < 0 || first < m_appendedFrom)
            m_appendedFrom = first;
    });
    const auto whole = [this] { m_wholeLayout = true; };
    connect(model, &QAbstractItemModel::rowsRemoved, this, whole);
    connect(model, &QAbstractItemModel::rowsMoved, this, whole);
    connect(model, &QAbstractItemModel::columnsInserted, this, whole);
    connect(model, &QAbstractItemModel::columnsRemoved, this, whole);
    connect(model, &QAbstractItemModel::columnsMoved, this, whole);
    connect(model, &QAbstractItemModel::layoutChanged, this, whole);
    connect(model, &QAbstractItemModel::modelReset, this, whole);
}

void ListBoxView::doItemsLayout() {
    const int appendedFrom = m_appendedFrom;
    const bool whole = m_wholeLayout || appendedFrom < 0;
    m_appendedFrom = -1;
    m_wholeLayout = false;
    if (whole) {
        QTableView::doItemsLayout();
        return;
    }
    // Only rows at the end were added: the rows above them stay as they were, so what changes
    // is the new rows and the empty rows painted below them. The new lengths may move the rows
    // shown (a view at its end keeps its last row at the bottom): the headers take their new
    // offsets here, and the pixels shown are moved with them, as a scroll moves them.
    const QPoint offsets(horizontalHeader()->offset(), verticalHeader()->offset());
    updateGeometries();
    if (!verticalHeader()->updatesEnabled())
        verticalHeader()->setUpdatesEnabled(true);
    const QPoint moved = offsets - QPoint(horizontalHeader()->offset(), verticalHeader()->offset());
    if (!moved.isNull())
        viewport()->scroll(isRightToLeft() ? -moved.x() : moved.x(), moved.y());
    const int top = rowViewportPosition(appendedFrom);
    if (top < 0)
        viewport()->update(); // above the rows shown (or not placed): repaint them all
    else if (top < viewport()->height())
        viewport()->update(QRect(0, top, viewport()->width(), viewport()->height() - top));
}

void ListBoxView::paintEvent(QPaintEvent* event) {
    // A row waiting for its sorted place takes it before it is shown.
    m_owner->placePending();
    QTableView::paintEvent(event);
    // The empty rows below the last one are painted like rows too, where the repaint reaches.
    const int rows = model()->rowCount();
    const int height = verticalHeader()->defaultSectionSize();
    int y = rows > 0 ? rowViewportPosition(rows - 1) + rowHeight(rows - 1) : 0;
    if (y < 0 || height <= 0)
        return;
    const QRect dirty = event->rect();
    if (y > dirty.bottom())
        return;
    QPainter painter(viewport());
    int row = rows;
    const QColor grid = palette().color(QPalette::Mid);
    while (y < viewport()->height() && y <= dirty.bottom()) {
        for (int c = 0; c < model()->columnCount(); ++c) {
            const QRect rect(columnViewportPosition(c), y, columnWidth(c), height);
            if (!rect.intersects(dirty))
                continue;
            painter.save();
            painter.fillRect(rect, palette().base());
            Graphics g = listCellGraphics(&painter, rect, this, palette().text().color());
            dispatchEvent(false, [&] { return m_owner->handlePaintCellBackground(g, row, c); });
            painter.restore();
            if (showGrid()) {
                painter.setPen(grid);
                painter.drawLine(rect.bottomLeft(), rect.bottomRight());
                painter.drawLine(rect.topRight(), rect.bottomRight());
            }
        }
        y += height;
        ++row;
    }
}

void ListBoxView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    m_owner->applyColumnWidths();
}

void ListBoxView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    dispatchEvent([this] { m_owner->handleDoublePressed(); });
}

void ListBoxView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange && autoRowHeight < 0)
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

} // namespace platform
