/*
 * A table model whose rows either own their cells and tags or point at a row of a shared
 * ListBoxRows source, read on demand through cell and rowTag; the first write to a source row
 * copies its texts into an own record. Every structural change is wrapped in Qt's begin/end calls
 * so the view and its selection follow. Sorting builds an order from natural sort keys, which
 * reorder applies; sortedPlace and moveRow put a single row in place. Tag counts for tagIsUnique
 * are built on the first question, then kept up by the setters and row changes until appendSource
 * or clear drops them.
 */
#include "platform/ui/ListBoxModel.h"

#include "platform/core/Values.h"
#include "platform/ui/NaturalSortKey.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace platform {

int ListBoxModel::rowCount(const QModelIndex& parent) const {
    // A flat table: no index has children.
    return parent.isValid() ? 0 : count();
}

int ListBoxModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns;
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return cell(index.row(), index.column());
}

QVariant ListBoxModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return section < headers.size() ? headers[section] : QString();
    return {};
}

QString ListBoxModel::cell(int row, int column) const {
    // The row must lie in 0..count()-1; it is not checked.
    const Row& r = m_rows[size_t(row)];
    if (r.own)
        return column < r.own->cells.size() ? r.own->cells[column] : QString();
    if (r.source >= 0)
        return m_sources[size_t(r.source)]->CellText(r.index, column);
    return {};
}

QVariant ListBoxModel::rowTag(int row) const {
    const Row& r = m_rows[size_t(row)];
    if (r.own)
        return r.own->tag;
    if (r.source >= 0)
        return m_sources[size_t(r.source)]->RowTag(r.index);
    return {};
}

QVariant ListBoxModel::cellTag(int row, int column) const {
    const Row& r = m_rows[size_t(row)];
    // Source rows carry no cell tags; only own records do.
    if (!r.own)
        return {};
    return column < r.own->cellTags.size() ? r.own->cellTags[column] : QVariant();
}

ListBoxModel::Own& ListBoxModel::own(int row) {
    Row& r = m_rows[size_t(row)];
    if (!r.own) {
        r.own = std::make_unique<Own>();
        // Every column's text and the tag are copied so the row reads the same after it stops
        // pointing at its source.
        if (r.source >= 0) {
            const ListBoxRows& source = *m_sources[size_t(r.source)];
            for (int c = 0; c < columns; ++c)
                r.own->cells.append(source.CellText(r.index, c));
            r.own->tag = source.RowTag(r.index);
        }
        // From here on cell and rowTag read the own record, never the source.
        r.source = -1;
    }
    return *r.own;
}

void ListBoxModel::setCell(int row, int column, const QString& text) {
    QStringList& cells = own(row).cells;
    // Pads with empty texts, e.g. setting column 3 on a one-cell row appends three cells, 1 and 2
    // left empty.
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

void ListBoxModel::setRowTag(int row, const QVariant& tag) {
    if (m_counted) {
        // The old tag is read before own() replaces it, so the count moves from the old value to
        // the new one.
        countTag(rowTag(row), -1);
        countTag(tag, 1);
    }
    own(row).tag = tag;
}

void ListBoxModel::setCellTag(int row, int column, const QVariant& tag) {
    QList<QVariant>& tags = own(row).cellTags;
    while (tags.size() <= column)
        tags.append(QVariant());
    tags[column] = tag;
}

void ListBoxModel::setColumns(int count) {
    if (count == columns)
        return;
    if (count > columns) {
        // For example, going from 2 to 4 columns inserts columns 2 and 3.
        beginInsertColumns({}, columns, count - 1);
        columns = count;
        endInsertColumns();
    } else {
        beginRemoveColumns({}, count, columns - 1);
        columns = count;
        endRemoveColumns();
    }
}

void ListBoxModel::insertRow(int at, const QStringList& cells) {
    beginInsertRows({}, at, at);
    Row row;
    row.own = std::make_unique<Own>();
    row.own->cells = cells;
    m_rows.insert(m_rows.begin() + at, std::move(row));
    // A new row has a null tag, counted under Null.
    if (m_counted)
        countTag(QVariant(), 1);
    endInsertRows();
}

void ListBoxModel::appendRows(const QList<QStringList>& cells, const QList<QVariant>& tags) {
    if (cells.isEmpty())
        return;
    const int first = count();
    // One insertion for all rows, first to first + n - 1, so the view is told once.
    beginInsertRows({}, first, first + int(cells.size()) - 1);
    m_rows.reserve(m_rows.size() + size_t(cells.size()));
    for (qsizetype i = 0; i < cells.size(); ++i) {
        Row row;
        row.own = std::make_unique<Own>();
        row.own->cells = cells[i];
        // Rows beyond the given tags get a null tag.
        row.own->tag = i < tags.size() ? tags[i] : QVariant();
        if (m_counted)
            countTag(row.own->tag, 1);
        m_rows.push_back(std::move(row));
    }
    endInsertRows();
}

void ListBoxModel::appendSource(std::shared_ptr<const ListBoxRows> source, const std::vector<int>& order) {
    // An empty order means every row of the source, in source order.
    const int added = order.empty() ? source->Count() : int(order.size());
    if (added <= 0)
        return;
    // The source's position in m_sources, kept by each of its rows.
    const int id = int(m_sources.size());
    m_sources.push_back(std::move(source));
    // The new rows' tags are counted when next asked for, not while the list fills.
    forgetTagCounts();
    const int first = count();
    beginInsertRows({}, first, first + added - 1);
    m_rows.reserve(m_rows.size() + size_t(added));
    for (int i = 0; i < added; ++i) {
        Row row;
        row.source = id;
        row.index = order.empty() ? i : order[size_t(i)];
        m_rows.push_back(std::move(row));
    }
    endInsertRows();
}

void ListBoxModel::removeRowAt(int at) {
    beginRemoveRows({}, at, at);
    // The tag is uncounted while the row is still there to read it from.
    if (m_counted)
        countTag(rowTag(at), -1);
    m_rows.erase(m_rows.begin() + at);
    endRemoveRows();
}

void ListBoxModel::clear() {
    beginResetModel();
    m_rows.clear();
    m_sources.clear();
    forgetTagCounts();
    endResetModel();
}

std::vector<int> ListBoxModel::sortedOrder(int column, bool descending) const {
    std::vector<QString> keys;
    keys.reserve(m_rows.size());
    // Each key is built once per row, not once per comparison.
    for (int r = 0; r < count(); ++r)
        keys.push_back(naturalSortKey(cell(r, column)));
    std::vector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Rows with equal keys keep their current relative order, in both directions.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = keys[size_t(a)].compare(keys[size_t(b)], Qt::CaseSensitive);
        return descending ? c > 0 : c < 0;
    });
    return order;
}

void ListBoxModel::reorder(const std::vector<int>& order) {
    emit layoutAboutToBeChanged();
    std::vector<Row> sorted;
    sorted.reserve(order.size());
    // order is expected to name every row exactly once, as sortedOrder gives it.
    for (int from : order)
        sorted.push_back(std::move(m_rows[size_t(from)]));
    m_rows = std::move(sorted);
    emit layoutChanged();
}

int ListBoxModel::sortedPlace(int row, int column, bool descending) const {
    const QString key = naturalSortKey(cell(row, column));
    // Binary search over the other rows: the first place whose row sorts after this one.
    int low = 0;
    int high = count() - 1; // the other rows, as if this one were taken out
    while (low < high) {
        const int mid = (low + high) / 2;
        // Skips the row itself: with 5 rows and row 2, mids 0..3 read rows 0, 1, 3 and 4.
        const int actual = mid < row ? mid : mid + 1;
        const int c = naturalSortKey(cell(actual, column)).compare(key, Qt::CaseSensitive);
        // Equal keys do not count as after, so the row lands after the rows equal to it.
        const bool after = descending ? c < 0 : c > 0;
        if (after)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

void ListBoxModel::moveRow(int from, int to) {
    if (from == to)
        return;
    // Qt names the destination as a place among the rows before the move.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    Row moving = std::move(m_rows[size_t(from)]);
    m_rows.erase(m_rows.begin() + from);
    // to is the place after the erase, which is the row's final index.
    m_rows.insert(m_rows.begin() + to, std::move(moving));
    endMoveRows();
}

ListBoxModel::TagKey ListBoxModel::tagKey(const QVariant& tag) {
    TagKey key;
    double number = 0;
    const bool whole = tag.typeId() == QMetaType::LongLong;
    if (whole)
        number = double(*static_cast<const qlonglong*>(tag.constData()));
    if (whole || numericValue(tag, &number)) {
        // Whole numbers are equal only to themselves; others compare with a tolerance.
        if (std::trunc(number) == number && std::fabs(number) < 9.0e15) {
            key.kind = TagKey::Whole;
            key.whole = qint64(number);
        } else {
            key.kind = TagKey::Fraction;
        }
    } else if (tag.isValid() && !tag.isNull()) {
        key.kind = TagKey::Text;
        key.text = tag.toString();
    }
    return key;
}

void ListBoxModel::countTag(const QVariant& tag, int change) {
    const TagKey key = tagKey(tag);
    auto count = [change](auto& counts, const auto& value) {
        int& n = counts[value];
        n += change;
        // Entries that reach zero are removed, so value() gives 0 for them as for absent tags.
        if (n <= 0)
            counts.remove(value);
    };
    switch (key.kind) {
    case TagKey::Null:
        m_nullTags += change;
        break;
    case TagKey::Whole:
        count(m_wholeTags, key.whole);
        break;
    case TagKey::Text:
        count(m_textTags, key.text);
        break;
    case TagKey::Fraction:
        // One fractional tag makes the counts inexact until they are forgotten, even if that row
        // is removed later.
        m_countsExact = false;
        break;
    }
}

void ListBoxModel::forgetTagCounts() {
    m_counted = false;
    m_countsExact = true;
    m_wholeTags.clear();
    m_textTags.clear();
    m_nullTags = 0;
}

bool ListBoxModel::tagIsUnique(const QVariant& value) const {
    // The counts are a cache filled on the first question, hence the const_cast.
    auto* self = const_cast<ListBoxModel*>(this);
    if (!m_counted) {
        self->forgetTagCounts();
        self->m_wholeTags.reserve(count());
        for (int row = 0; row < count(); ++row)
            self->countTag(rowTag(row), 1);
        self->m_counted = true;
    }
    // With any fractional tag counted, no value is reported unique.
    if (!m_countsExact)
        return false;
    const TagKey key = tagKey(value);
    switch (key.kind) {
    case TagKey::Null:
        return m_nullTags == 1;
    case TagKey::Whole:
        return m_wholeTags.value(key.whole) == 1;
    case TagKey::Text:
        return m_textTags.value(key.text) == 1;
    default:
        return false;
    }
}

} // namespace platform
