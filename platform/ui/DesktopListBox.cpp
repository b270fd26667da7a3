/*
 * Puts a ListBoxModel behind a ListBoxView and carries out the control's rows, columns, tags,
 * selection and sorting on them. Changes the control makes itself run with m_quiet raised, so the
 * view's selectionChanged signal is not forwarded; those methods compare the selected rows before
 * and after and raise SelectionChanged at most once. Sorting is kept through placeSorted for
 * single rows and through Sort for many, while a write to a sorting cell only records the row in
 * m_unplaced; most readers call placePending first so the delayed move happens before any index is
 * used. m_lastAdded is shifted along with every move and reorder.
 */
#include "platform/ui/DesktopListBox.h"

#include "platform/core/EventDispatch.h"
#include "platform/core/RuntimeException.h"
#include "platform/core/Values.h"
#include "platform/ui/ListBoxDelegate.h"
#include "platform/ui/ListBoxHeader.h"
#include "platform/ui/ListBoxModel.h"
#include "platform/ui/ListBoxView.h"
#include "platform/ui/NaturalSortKey.h"

#include <QHeaderView>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace platform {

DesktopListBox::DesktopListBox(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : DesktopUIControl(window, name, parent), m_model(new ListBoxModel), m_view(new ListBoxView(this)) {
    m_model->setParent(this);
    m_view->setModel(m_model);
    m_view->setHorizontalHeader(new ListBoxHeader(this));
    m_view->setItemDelegate(new ListBoxDelegate(this));
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One line of the view's font plus 6 pixels; SetDefaultRowHeight falls back to the same
    // formula for heights of zero or less.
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
    // Selection changes made by the control's own methods arrive here with m_quiet above zero and
    // are dropped; those methods raise the event themselves after comparing.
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
    // A count below 1 becomes 1, and the widths are worked out again because the number of columns
    // sharing the rest may have changed.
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
    // The header list can be shorter than the column count; a column without an entry reads as
    // empty text.
    return column < m_model->headers.size() ? m_model->headers[column] : QString();
}

void DesktopListBox::SetHeaderAt(int column, const QString& text) {
    checkColumn(column);
    // Pads with empty headers up to the column so the index exists.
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

// Example: a viewport 400 wide, four columns and "80,25%,*" give 80 and 100, and the third and
// fourth columns each get (400 - 180) / 2 = 110. A part that does not parse counts as "*".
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
    // A share is at least 20 pixels even when the fixed widths use up the whole width; the
    // remainder of the integer division is not handed out.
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
    // Any waiting move is made first, so only the new row is out of place when placeSorted looks
    // for its position.
    placePending();
    // An index outside the rows is clamped: below zero inserts first, past the end appends.
    int at = qBound(0, index, RowCount());
    ++m_quiet;
    m_model->insertRow(at, cells);
    at = placeSorted(at);
    --m_quiet;
    // The index after sorting, where the row actually ended up.
    m_lastAdded = at;
}

void DesktopListBox::AddRows(const QList<QStringList>& cells, const QList<QVariant>& tags) {
    placePending();
    if (cells.isEmpty())
        return;
    ++m_quiet;
    m_model->appendRows(cells, tags);
    --m_quiet;
    // Sort below remaps m_lastAdded to wherever this row moves.
    m_lastAdded = RowCount() - 1;
    if (isSorted())
        Sort();
}

void DesktopListBox::AddRows(const std::shared_ptr<const ListBoxRows>& rows) {
    placePending();
    if (!rows || rows->Count() <= 0)
        return;
    ++m_quiet;
    // Only an empty list gets its rows in sorted order at once; a filled one receives them at the
    // end and is then sorted as a whole.
    if (isSorted() && RowCount() == 0) {
        // Into an empty sorted list the rows go in their sorted order at once.
        const int count = rows->Count();
        std::vector<QString> keys;
        keys.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            keys.push_back(naturalSortKey(rows->CellText(i, m_sortColumn)));
        std::vector<int> order(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            order[size_t(i)] = i;
        const bool descending = ColumnSortDirectionAt(m_sortColumn) == SortDirections::Descending;
        // stable_sort keeps the source order for equal keys: keys "b", "a", "b" ascending give the
        // order 1, 0, 2.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = keys[size_t(a)].compare(keys[size_t(b)], Qt::CaseSensitive);
            return descending ? c > 0 : c < 0;
        });
        m_model->appendSource(rows, order);
        --m_quiet;
    } else {
        m_model->appendSource(rows);
        --m_quiet;
        if (isSorted())
            Sort();
    }
    m_lastAdded = RowCount() - 1;
}

int DesktopListBox::RowCount() const {
    return m_model->count();
}

void DesktopListBox::RemoveRowAt(int index) {
    placePending();
    checkRow(index);
    // Selected rows below the removed one move up by one: selected {2, 5, 7} and removing 5 leave
    // {2, 6}.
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
    // The event is raised only when the removed row was one of the selected rows.
    if (keep.size() != before.size())
        dispatchEvent([this] { handleSelectionChanged(); });
}

void DesktopListBox::RemoveAllRows() {
    // The waiting row is going away, so its move is dropped.
    m_unplaced = QPersistentModelIndex();
    // Read before clearing, since the cleared selection can no longer tell whether there was one.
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
    placePending();
    checkRow(row);
    checkColumn(column);
    return m_model->cell(row, column);
}

void DesktopListBox::SetCellTextAt(int row, int column, const QString& text) {
    // Writing the waiting row itself does not move it, so a caller can write its cells one after
    // another by the same index.
    placePendingUnless(row);
    checkRow(row);
    checkColumn(column);
    // Unchanged text returns here, so no move is scheduled.
    if (m_model->cell(row, column) == text)
        return;
    m_model->setCell(row, column, text);
    if (column == m_sortColumn && isSorted()) {
        // The row moves once its writer is done with it (see the class comment).
        if (!m_unplaced.isValid())
            QTimer::singleShot(0, this, [this] { placePending(); });
        // A persistent index, so the waiting row is still found if the model reports rows moving
        // or being removed before the move happens.
        m_unplaced = m_model->index(row, 0);
    }
}

int DesktopListBox::LastAddedRowIndex() const {
    placePending();
    return m_lastAdded;
}

// Const because readers call it; placing changes the model, hence the const_cast. m_quiet keeps
// the move's selection update from being forwarded.
void DesktopListBox::placePending() const {
    if (!m_unplaced.isValid())
        return;
    const int row = m_unplaced.row();
    // Cleared before moving, so the row counts as placed from here on.
    m_unplaced = QPersistentModelIndex();
    auto* self = const_cast<DesktopListBox*>(this);
    ++self->m_quiet;
    self->placeSorted(row);
    --self->m_quiet;
}

void DesktopListBox::placePendingUnless(int row) const {
    if (m_unplaced.isValid() && m_unplaced.row() != row)
        placePending();
}

QVariant DesktopListBox::RowTagAt(int row) const {
    placePending();
    checkRow(row);
    return m_model->rowTag(row);
}

int DesktopListBox::RowWithTag(const QVariant& value) const {
    placePending();
    // Where the tag is known to be on one row only, the rows a caller most likely looks for
    // (the selected one, the one added last) are tried first, so finding a saved row does not
    // take longer as the list grows.
    if (m_model->tagIsUnique(value)) {
        for (const int row : {SelectedRowIndex(), m_lastAdded})
            if (row >= 0 && row < RowCount() && valuesEqual(m_model->rowTag(row), value))
                return row;
    }
    // Otherwise valuesEqual for every row, with the value's own number worked out once.
    double number = 0;
    // Worked out once for the value instead of once per row.
    const bool numeric = numericValue(value, &number);
    const bool null = !value.isValid() || value.isNull();
    QString text;
    bool haveText = false;
    const int rows = RowCount();
    for (int row = 0; row < rows; ++row) {
        const QVariant tag = m_model->rowTag(row);
        double x = 0;
        // Keys are most often whole numbers: those are compared without numericValue's checks.
        const bool whole = tag.typeId() == QMetaType::LongLong;
        if (whole)
            x = double(*static_cast<const qlonglong*>(tag.constData()));
        // When both the value and the tag are numeric, numbersEqual alone decides, and no null or
        // text comparison follows for that row.
        if (numeric && (whole || numericValue(tag, &x))) {
            if (numbersEqual(x, number))
                return row;
            continue;
        }
        const bool tagNull = !tag.isValid() || tag.isNull();
        // A null or invalid value matches only a null or invalid tag, and such a tag matches
        // nothing else.
        if (null || tagNull) {
            if (null == tagNull)
                return row;
            continue;
        }
        // The value's text is made once, and only when a row first reaches the text comparison.
        if (!haveText) {
            text = value.toString();
            haveText = true;
        }
        if (tag.toString() == text)
            return row;
    }
    return -1;
}

void DesktopListBox::SetRowTagAt(int row, const QVariant& tag) {
    placePendingUnless(row);
    checkRow(row);
    m_model->setRowTag(row, tag);
}

QVariant DesktopListBox::CellTagAt(int row, int column) const {
    placePending();
    checkRow(row);
    checkColumn(column);
    return m_model->cellTag(row, column);
}

void DesktopListBox::SetCellTagAt(int row, int column, const QVariant& tag) {
    placePendingUnless(row);
    checkRow(row);
    checkColumn(column);
    m_model->setCellTag(row, column, tag);
}

QList<int> DesktopListBox::selectedRows() const {
    QList<int> rows;
    const QModelIndexList selected = m_view->selectionModel()->selectedRows();
    for (const QModelIndex& index : selected)
        rows.append(index.row());
    // Sorted so the first entry is the lowest row and lists taken before and after a change
    // compare equal when the same rows are selected.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int DesktopListBox::SelectedRowIndex() const {
    placePending();
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

void DesktopListBox::SetSelectedRowIndex(int row) {
    placePending();
    // Only -1 skips the check and clears; other negative rows raise OutOfBoundsException.
    if (row != -1)
        checkRow(row);
    const QList<int> before = selectedRows();
    ++m_quiet;
    if (row < 0) {
        m_view->selectionModel()->clearSelection();
    } else {
        const QModelIndex index = m_model->index(row, 0);
        // The current row is moved without touching the selection, then the selection is replaced
        // by that single row.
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
    placePending();
    checkRow(row);
    return m_view->selectionModel()->isRowSelected(row, {});
}

void DesktopListBox::SetRowSelectedAt(int row, bool selected) {
    placePending();
    checkRow(row);
    // In single selection, selecting a row replaces the selection; deselecting takes the general
    // path below.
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
    // Multiple maps to ExtendedSelection.
    m_view->setSelectionMode(type == RowSelectionTypes::Single ? QAbstractItemView::SingleSelection
                                                               : QAbstractItemView::ExtendedSelection);
}

void DesktopListBox::raiseIfSelectionChanged(const QList<int>& before) {
    if (selectedRows() != before)
        dispatchEvent([this] { handleSelectionChanged(); });
}

// Setting the column does not reorder the rows; that waits for Sort or for the next rows placed.
void DesktopListBox::SetSortingColumn(int column) {
    if (column != NoSortColumn)
        checkColumn(column);
    m_sortColumn = column;
    m_view->horizontalHeader()->viewport()->update();
}

DesktopListBox::SortDirections DesktopListBox::ColumnSortDirectionAt(int column) const {
    checkColumn(column);
    // Each column's direction is a dynamic property named "sort" plus the column on the header; a
    // column never set reads as Ascending.
    const QVariant direction = m_view->horizontalHeader()->property(("sort" + QByteArray::number(column)).constData());
    return direction.isValid() ? SortDirections(direction.toInt()) : SortDirections::Ascending;
}

void DesktopListBox::SetColumnSortDirectionAt(int column, SortDirections direction) {
    checkColumn(column);
    m_view->horizontalHeader()->setProperty(("sort" + QByteArray::number(column)).constData(), int(direction));
    m_view->horizontalHeader()->viewport()->update();
}

bool DesktopListBox::isSorted() const {
    // A sorting column left beyond a lowered column count, or a direction of None, means the list
    // is not sorted.
    return m_sortColumn >= 0 && m_sortColumn < ColumnCount() &&
           ColumnSortDirectionAt(m_sortColumn) != SortDirections::None;
}

int DesktopListBox::placeSorted(int row) {
    if (!isSorted())
        return row;
    const int to =
        m_model->sortedPlace(row, m_sortColumn, ColumnSortDirectionAt(m_sortColumn) == SortDirections::Descending);
    // A move the view is told of: the selection and the current row go with the row.
    m_model->moveRow(row, to);
    // Example: row 2 moving to 5 shifts m_lastAdded 4 to 3; row 5 moving to 2 shifts m_lastAdded 3
    // to 4.
    if (m_lastAdded == row)
        m_lastAdded = to;
    else if (row < m_lastAdded && m_lastAdded <= to)
        --m_lastAdded;
    else if (to <= m_lastAdded && m_lastAdded < row)
        ++m_lastAdded;
    return to;
}

void DesktopListBox::Sort() {
    if (!isSorted())
        return;
    m_unplaced = QPersistentModelIndex(); // the whole sort places it
    const SortDirections direction = ColumnSortDirectionAt(m_sortColumn);
    const QList<int> selected = selectedRows();
    // order[i] is the old row now at position i, and newPlace inverts it: order {2, 0, 1} gives
    // newPlace {1, 2, 0}.
    const std::vector<int> order = m_model->sortedOrder(m_sortColumn, direction == SortDirections::Descending);
    std::vector<int> newPlace(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        newPlace[size_t(order[i])] = int(i);
    if (m_lastAdded >= 0 && m_lastAdded < int(newPlace.size()))
        m_lastAdded = newPlace[size_t(m_lastAdded)];
    ++m_quiet;
    m_model->reorder(order);
    // The same rows stay selected, wherever they went.
    QItemSelection selection;
    for (int row : selected) {
        const QModelIndex index = m_model->index(newPlace[size_t(row)], 0);
        selection.select(index, index);
    }
    m_view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The current row follows the lowest of the selected rows to its new position.
    if (!selected.isEmpty())
        m_view->selectionModel()->setCurrentIndex(m_model->index(newPlace[size_t(selected.first())], 0),
                                                  QItemSelectionModel::NoUpdate);
    --m_quiet;
    m_view->horizontalHeader()->viewport()->update();
}

void DesktopListBox::headerClicked(int column) {
    // A handler that returns true stops the list from sorting.
    if (dispatchEvent(false, [&] { return handleHeaderPressed(column); }))
        return;
    // Clicking the sorting column again turns Descending into Ascending and anything else into
    // Descending; another column starts Ascending.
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
    // A height of zero or less goes back to the font-based height.
    m_view->verticalHeader()->setDefaultSectionSize(height > 0 ? height : m_view->fontMetrics().height() + 6);
}

void DesktopListBox::SetAllowResizableColumns(bool allow) {
    m_view->horizontalHeader()->setSectionResizeMode(allow ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void DesktopListBox::SetHasBorder(bool border) {
    m_view->setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
}

void DesktopListBox::ScrollToRow(int row) {
    placePending();
    checkRow(row);
    m_view->scrollTo(m_model->index(row, 0));
}

QWidget* DesktopListBox::viewport() const {
    return m_view->viewport();
}
QRect DesktopListBox::cellRect(int row, int column) const {
    placePending();
    return m_view->visualRect(m_model->index(row, column));
}
QWidget* DesktopListBox::headerWidget() const {
    return m_view->horizontalHeader();
}

QRect DesktopListBox::headerRect(int column) const {
    QHeaderView* header = m_view->horizontalHeader();
    // In the header's viewport coordinates, so a scrolled header gives the section's visible
    // position.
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
