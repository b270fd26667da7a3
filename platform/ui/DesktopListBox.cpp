#include "platform/ui/DesktopListBox.h"

#include "platform/core/EventDispatch.h"
#include "platform/core/RuntimeException.h"
#include "platform/graphics/SystemFont.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <numeric>
#include <vector>

namespace platform {

// The rows live here, one record per row, so that tens of thousands of rows cost no more
// than their texts.
class ListBoxModel : public QAbstractTableModel {
public:
    struct Row {
        QStringList cells;
        QVariant tag;
        QList<QVariant> cellTags;
    };

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : columns; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return cell(index.row(), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return section < headers.size() ? headers[section] : QString();
        return {};
    }

    QString cell(int row, int column) const {
        const QStringList& cells = rows[size_t(row)].cells;
        return column < cells.size() ? cells[column] : QString();
    }

    void setColumns(int count) {
        if (count == columns)
            return;
        if (count > columns) {
            beginInsertColumns({}, columns, count - 1);
            columns = count;
            endInsertColumns();
        } else {
            beginRemoveColumns({}, count, columns - 1);
            columns = count;
            endRemoveColumns();
        }
    }

    void insertRow(int at, const QStringList& cells) {
        beginInsertRows({}, at, at);
        rows.insert(rows.begin() + at, Row{cells, {}, {}});
        endInsertRows();
    }

    // Many rows at the end in one insertion, so the view is told once.
    void appendRows(const QList<QStringList>& cells, const QList<QVariant>& tags) {
        if (cells.isEmpty())
            return;
        const int first = int(rows.size());
        beginInsertRows({}, first, first + int(cells.size()) - 1);
        rows.reserve(rows.size() + size_t(cells.size()));
        for (qsizetype i = 0; i < cells.size(); ++i)
            rows.push_back(Row{cells[i], i < tags.size() ? tags[i] : QVariant(), {}});
        endInsertRows();
    }

    void removeRowAt(int at) {
        beginRemoveRows({}, at, at);
        rows.erase(rows.begin() + at);
        endRemoveRows();
    }

    void clear() {
        beginResetModel();
        rows.clear();
        endResetModel();
    }

    void changed(int row, int column) {
        const QModelIndex i = index(row, column);
        emit dataChanged(i, i);
    }

    std::vector<Row> rows;
    int columns = 1;
    QStringList headers;
    QList<QVariant> columnTags;
};

namespace {

Graphics cellGraphics(QPainter* painter, const QRect& rect, const QWidget* widget, const QColor& text) {
    Graphics g(painter, QRectF(rect));
    const QFont font = widget->font();
    g.FontName = font.family();
    g.FontSize = sizeFromQtPoints(font.pointSizeF(), widget);
    g.Bold = font.bold();
    g.Italic = font.italic();
    g.DrawingColor = text;
    return g;
}

} // namespace

class ListBoxDelegate : public QStyledItemDelegate {
public:
    explicit ListBoxDelegate(DesktopListBox* owner) : m_owner(owner) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QRect rect = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        painter->save();
        painter->fillRect(rect, palette.base());
        Graphics g = cellGraphics(painter, rect, option.widget, palette.text().color());
        const int row = index.row();
        const int column = index.column();
        const bool background =
            dispatchEvent(false, [&] { return m_owner->handlePaintCellBackground(g, row, column); });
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
                const QString elided = QFontMetrics(option.widget->font())
                                           .elidedText(value, Qt::ElideRight, qMax(0, rect.width() - x - 2));
                g.DrawText(elided, x, y);
            }
        }
        painter->restore();
    }

private:
    DesktopListBox* m_owner;
};

class ListBoxHeader : public QHeaderView {
public:
    explicit ListBoxHeader(DesktopListBox* owner) : QHeaderView(Qt::Horizontal), m_owner(owner) {
        setSectionsClickable(true);
        setHighlightSections(false);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (!rect.isValid())
            return;
        painter->save();
        Graphics g = cellGraphics(painter, rect, this, palette().buttonText().color());
        const bool background =
            dispatchEvent(false, [&] { return m_owner->handlePaintHeaderBackground(g, logicalIndex); });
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
            g.DrawingColor = palette().buttonText().color();
            const QString text =
                logicalIndex < m_owner->m_model->headers.size() ? m_owner->m_model->headers[logicalIndex] : QString();
            const int y = int((rect.height() - g.TextHeight()) / 2 + g.TextAscent());
            g.DrawText(text, 4, y);
            if (m_owner->m_sortColumn == logicalIndex) {
                QStyleOptionHeader arrow;
                arrow.initFrom(this);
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

private:
    DesktopListBox* m_owner;
};

class ListBoxView : public QTableView {
public:
    explicit ListBoxView(DesktopListBox* owner) : m_owner(owner) {}

    int autoRowHeight = -1;

protected:
    void paintEvent(QPaintEvent* event) override {
        QTableView::paintEvent(event);
        // The empty rows below the last one are painted like rows too.
        const int rows = model()->rowCount();
        const int height = verticalHeader()->defaultSectionSize();
        int y = rows > 0 ? rowViewportPosition(rows - 1) + rowHeight(rows - 1) : 0;
        if (y < 0 || height <= 0)
            return;
        QPainter painter(viewport());
        int row = rows;
        const QColor grid = palette().color(QPalette::Mid);
        while (y < viewport()->height()) {
            for (int c = 0; c < model()->columnCount(); ++c) {
                const QRect rect(columnViewportPosition(c), y, columnWidth(c), height);
                painter.save();
                painter.fillRect(rect, palette().base());
                Graphics g = cellGraphics(&painter, rect, this, palette().text().color());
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
    void resizeEvent(QResizeEvent* event) override {
        QTableView::resizeEvent(event);
        m_owner->applyColumnWidths();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QTableView::mouseDoubleClickEvent(event);
        dispatchEvent([this] { m_owner->handleDoublePressed(); });
    }
    void changeEvent(QEvent* event) override {
        QTableView::changeEvent(event);
        if (event->type() == QEvent::FontChange && autoRowHeight < 0)
            verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    }

private:
    DesktopListBox* m_owner;
};

DesktopListBox::DesktopListBox(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : DesktopUIControl(window, name, parent), m_model(new ListBoxModel), m_view(new ListBoxView(this)) {
    m_model->setParent(this);
    m_view->setModel(m_model);
    m_view->setHorizontalHeader(new ListBoxHeader(this));
    m_view->setItemDelegate(new ListBoxDelegate(this));
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setStretchLastSection(false);
    m_view->horizontalHeader()->hide();
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->setShowGrid(false);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QObject::connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_quiet == 0)
            dispatchEvent([this] { handleSelectionChanged(); });
    });
    QObject::connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this,
                     [this](int column) { headerClicked(column); });
    setWidget(m_view);
    watchInput(m_view->viewport());
}

DesktopListBox::~DesktopListBox() = default;

int DesktopListBox::ColumnCount() const {
    return m_model->columns;
}

void DesktopListBox::SetColumnCount(int count) {
    m_model->setColumns(qMax(1, count));
    applyColumnWidths();
}

bool DesktopListBox::HasHeader() const {
    return !m_view->horizontalHeader()->isHidden();
}
void DesktopListBox::SetHasHeader(bool on) {
    m_view->horizontalHeader()->setVisible(on);
}

QString DesktopListBox::HeaderAt(int column) const {
    checkColumn(column);
    return column < m_model->headers.size() ? m_model->headers[column] : QString();
}

void DesktopListBox::SetHeaderAt(int column, const QString& text) {
    checkColumn(column);
    while (m_model->headers.size() <= column)
        m_model->headers.append(QString());
    m_model->headers[column] = text;
    emit m_model->headerDataChanged(Qt::Horizontal, column, column);
}

void DesktopListBox::SetColumnWidths(const QString& widths) {
    m_columnWidths = widths;
    applyColumnWidths();
}

int DesktopListBox::ColumnWidthAt(int column) const {
    checkColumn(column);
    return m_view->columnWidth(column);
}

void DesktopListBox::applyColumnWidths() {
    const int columns = ColumnCount();
    const int total = m_view->viewport()->width();
    const QStringList parts = m_columnWidths.split(QLatin1Char(','));
    QList<int> widths(columns, -1);
    int fixed = 0;
    int stars = 0;
    for (int c = 0; c < columns; ++c) {
        const QString part = c < parts.size() ? parts[c].trimmed() : QString();
        bool ok = false;
        if (part.endsWith(QLatin1Char('%'))) {
            const double percent = part.chopped(1).trimmed().toDouble(&ok);
            if (ok)
                widths[c] = int(total * percent / 100.0);
        } else if (!part.isEmpty() && part != QStringLiteral("*")) {
            const double pixels = part.toDouble(&ok);
            if (ok)
                widths[c] = int(pixels);
        }
        if (widths[c] < 0)
            ++stars;
        else
            fixed += widths[c];
    }
    const int share = stars > 0 ? qMax(20, (total - fixed) / stars) : 0;
    for (int c = 0; c < columns; ++c)
        m_view->setColumnWidth(c, widths[c] < 0 ? share : widths[c]);
}

QVariant DesktopListBox::ColumnTagAt(int column) const {
    checkColumn(column);
    return column < m_model->columnTags.size() ? m_model->columnTags[column] : QVariant();
}

void DesktopListBox::SetColumnTagAt(int column, const QVariant& tag) {
    checkColumn(column);
    while (m_model->columnTags.size() <= column)
        m_model->columnTags.append(QVariant());
    m_model->columnTags[column] = tag;
}

void DesktopListBox::AddRow(const QStringList& cells) {
    AddRowAt(RowCount(), cells);
}
void DesktopListBox::AddRow(const QString& firstCell) {
    AddRowAt(RowCount(), QStringList{firstCell});
}

void DesktopListBox::AddRowAt(int index, const QStringList& cells) {
    const int at = qBound(0, index, RowCount());
    ++m_quiet;
    m_model->insertRow(at, cells);
    --m_quiet;
    m_lastAdded = at;
}

void DesktopListBox::AddRows(const QList<QStringList>& cells, const QList<QVariant>& tags) {
    if (cells.isEmpty())
        return;
    ++m_quiet;
    m_model->appendRows(cells, tags);
    --m_quiet;
    m_lastAdded = RowCount() - 1;
}

int DesktopListBox::RowCount() const {
    return int(m_model->rows.size());
}

void DesktopListBox::RemoveRowAt(int index) {
    checkRow(index);
    const QList<int> before = selectedRows();
    QList<int> keep;
    for (int row : before)
        if (row != index)
            keep.append(row < index ? row : row - 1);
    ++m_quiet;
    m_model->removeRowAt(index);
    // The view would move the selection to a neighbour; the selection is the rows that stay.
    QItemSelection selection;
    for (int row : keep)
        selection.select(m_model->index(row, 0), m_model->index(row, 0));
    m_view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    --m_quiet;
    if (m_lastAdded >= RowCount())
        m_lastAdded = RowCount() - 1;
    if (keep.size() != before.size())
        dispatchEvent([this] { handleSelectionChanged(); });
}

void DesktopListBox::RemoveAllRows() {
    const bool hadSelection = SelectedRowCount() > 0;
    ++m_quiet;
    m_view->selectionModel()->clearSelection();
    m_model->clear();
    --m_quiet;
    m_lastAdded = -1;
    if (hadSelection)
        dispatchEvent([this] { handleSelectionChanged(); });
}

QString DesktopListBox::CellTextAt(int row, int column) const {
    checkRow(row);
    checkColumn(column);
    return m_model->cell(row, column);
}

void DesktopListBox::SetCellTextAt(int row, int column, const QString& text) {
    checkRow(row);
    checkColumn(column);
    QStringList& cells = m_model->rows[size_t(row)].cells;
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    m_model->changed(row, column);
}

QVariant DesktopListBox::RowTagAt(int row) const {
    checkRow(row);
    return m_model->rows[size_t(row)].tag;
}

void DesktopListBox::SetRowTagAt(int row, const QVariant& tag) {
    checkRow(row);
    m_model->rows[size_t(row)].tag = tag;
}

QVariant DesktopListBox::CellTagAt(int row, int column) const {
    checkRow(row);
    checkColumn(column);
    const QList<QVariant>& tags = m_model->rows[size_t(row)].cellTags;
    return column < tags.size() ? tags[column] : QVariant();
}

void DesktopListBox::SetCellTagAt(int row, int column, const QVariant& tag) {
    checkRow(row);
    checkColumn(column);
    QList<QVariant>& tags = m_model->rows[size_t(row)].cellTags;
    while (tags.size() <= column)
        tags.append(QVariant());
    tags[column] = tag;
}

QList<int> DesktopListBox::selectedRows() const {
    QList<int> rows;
    const QModelIndexList selected = m_view->selectionModel()->selectedRows();
    for (const QModelIndex& index : selected)
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

int DesktopListBox::SelectedRowIndex() const {
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

void DesktopListBox::SetSelectedRowIndex(int row) {
    if (row != -1)
        checkRow(row);
    const QList<int> before = selectedRows();
    ++m_quiet;
    if (row < 0) {
        m_view->selectionModel()->clearSelection();
    } else {
        const QModelIndex index = m_model->index(row, 0);
        m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        m_view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    --m_quiet;
    raiseIfSelectionChanged(before);
}

int DesktopListBox::SelectedRowCount() const {
    return int(m_view->selectionModel()->selectedRows().size());
}

bool DesktopListBox::RowSelectedAt(int row) const {
    checkRow(row);
    return m_view->selectionModel()->isRowSelected(row, {});
}

void DesktopListBox::SetRowSelectedAt(int row, bool selected) {
    checkRow(row);
    if (m_selectionType == RowSelectionTypes::Single && selected) {
        SetSelectedRowIndex(row);
        return;
    }
    const QList<int> before = selectedRows();
    ++m_quiet;
    m_view->selectionModel()->select(m_model->index(row, 0),
                                     (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                         QItemSelectionModel::Rows);
    --m_quiet;
    raiseIfSelectionChanged(before);
}

void DesktopListBox::SetRowSelectionType(RowSelectionTypes type) {
    m_selectionType = type;
    m_view->setSelectionMode(type == RowSelectionTypes::Single ? QAbstractItemView::SingleSelection
                                                               : QAbstractItemView::ExtendedSelection);
}

void DesktopListBox::raiseIfSelectionChanged(const QList<int>& before) {
    if (selectedRows() != before)
        dispatchEvent([this] { handleSelectionChanged(); });
}

void DesktopListBox::SetSortingColumn(int column) {
    if (column != NoSortColumn)
        checkColumn(column);
    m_sortColumn = column;
    m_view->horizontalHeader()->viewport()->update();
}

DesktopListBox::SortDirections DesktopListBox::ColumnSortDirectionAt(int column) const {
    checkColumn(column);
    const QVariant direction = m_view->horizontalHeader()->property(("sort" + QByteArray::number(column)).constData());
    return direction.isValid() ? SortDirections(direction.toInt()) : SortDirections::Ascending;
}

void DesktopListBox::SetColumnSortDirectionAt(int column, SortDirections direction) {
    checkColumn(column);
    m_view->horizontalHeader()->setProperty(("sort" + QByteArray::number(column)).constData(), int(direction));
    m_view->horizontalHeader()->viewport()->update();
}

void DesktopListBox::Sort() {
    if (m_sortColumn < 0 || m_sortColumn >= ColumnCount())
        return;
    const SortDirections direction = ColumnSortDirectionAt(m_sortColumn);
    if (direction == SortDirections::None)
        return;
    const int column = m_sortColumn;
    const QList<int> selected = selectedRows();
    std::vector<int> order(m_model->rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = m_model->cell(a, column).compare(m_model->cell(b, column), Qt::CaseInsensitive);
        return direction == SortDirections::Descending ? c > 0 : c < 0;
    });
    std::vector<int> newPlace(order.size());
    std::vector<ListBoxModel::Row> sorted;
    sorted.reserve(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        newPlace[size_t(order[i])] = int(i);
        sorted.push_back(std::move(m_model->rows[size_t(order[i])]));
    }
    ++m_quiet;
    emit m_model->layoutAboutToBeChanged();
    m_model->rows = std::move(sorted);
    emit m_model->layoutChanged();
    // The same rows stay selected, wherever they went.
    QItemSelection selection;
    for (int row : selected) {
        const QModelIndex index = m_model->index(newPlace[size_t(row)], 0);
        selection.select(index, index);
    }
    m_view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!selected.isEmpty())
        m_view->selectionModel()->setCurrentIndex(m_model->index(newPlace[size_t(selected.first())], 0),
                                                  QItemSelectionModel::NoUpdate);
    --m_quiet;
    m_view->horizontalHeader()->viewport()->update();
}

void DesktopListBox::headerClicked(int column) {
    if (dispatchEvent(false, [&] { return handleHeaderPressed(column); }))
        return;
    if (m_sortColumn == column) {
        SetColumnSortDirectionAt(column, ColumnSortDirectionAt(column) == SortDirections::Descending
                                             ? SortDirections::Ascending
                                             : SortDirections::Descending);
    } else {
        m_sortColumn = column;
        SetColumnSortDirectionAt(column, SortDirections::Ascending);
    }
    Sort();
}

void DesktopListBox::SetGridLineStyle(GridLineStyles style) {
    m_view->setShowGrid(style != GridLineStyles::None);
}

int DesktopListBox::DefaultRowHeight() const {
    return m_view->verticalHeader()->defaultSectionSize();
}

void DesktopListBox::SetDefaultRowHeight(int height) {
    m_view->autoRowHeight = height;
    m_view->verticalHeader()->setDefaultSectionSize(height > 0 ? height : m_view->fontMetrics().height() + 6);
}

void DesktopListBox::SetAllowResizableColumns(bool allow) {
    m_view->horizontalHeader()->setSectionResizeMode(allow ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void DesktopListBox::SetHasBorder(bool border) {
    m_view->setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
}

void DesktopListBox::ScrollToRow(int row) {
    checkRow(row);
    m_view->scrollTo(m_model->index(row, 0));
}

QWidget* DesktopListBox::viewport() const {
    return m_view->viewport();
}
QRect DesktopListBox::cellRect(int row, int column) const {
    return m_view->visualRect(m_model->index(row, column));
}
QWidget* DesktopListBox::headerWidget() const {
    return m_view->horizontalHeader();
}

QRect DesktopListBox::headerRect(int column) const {
    QHeaderView* header = m_view->horizontalHeader();
    return QRect(header->sectionViewportPosition(column), 0, header->sectionSize(column), header->height());
}

void DesktopListBox::checkRow(int row) const {
    if (row < 0 || row >= RowCount())
        throw OutOfBoundsException(QStringLiteral("Row index %1 is out of bounds.").arg(row));
}

void DesktopListBox::checkColumn(int column) const {
    if (column < 0 || column >= ColumnCount())
        throw OutOfBoundsException(QStringLiteral("Column index %1 is out of bounds.").arg(column));
}

void DesktopListBox::handleSelectionChanged() {
    if (SelectionChanged)
        SelectionChanged();
}
void DesktopListBox::handleDoublePressed() {
    if (DoublePressed)
        DoublePressed();
}
bool DesktopListBox::handlePaintCellBackground(Graphics& g, int row, int column) {
    return PaintCellBackground ? PaintCellBackground(g, row, column) : false;
}
bool DesktopListBox::handlePaintCellText(Graphics& g, int row, int column, int x, int y) {
    return PaintCellText ? PaintCellText(g, row, column, x, y) : false;
}
bool DesktopListBox::handlePaintHeaderBackground(Graphics& g, int column) {
    return PaintHeaderBackground ? PaintHeaderBackground(g, column) : false;
}
bool DesktopListBox::handlePaintHeaderContent(Graphics& g, int column) {
    return PaintHeaderContent ? PaintHeaderContent(g, column) : false;
}
bool DesktopListBox::handleHeaderPressed(int column) {
    return HeaderPressed ? HeaderPressed(column) : false;
}

} // namespace platform
