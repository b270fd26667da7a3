#pragma once

#include "platform/ui/ListBoxRows.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <memory>
#include <vector>

namespace platform {

// The rows of a DesktopListBox, for its view. A row either holds its own cells and tags, or
// stands for a row of a ListBoxRows source, whose texts are made only when the view paints
// them or someone reads them: a long list costs a few bytes per row until then.
class ListBoxModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int count() const { return int(m_rows.size()); }
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    QVariant rowTag(int row) const;
    void setRowTag(int row, const QVariant& tag);
    QVariant cellTag(int row, int column) const;
    void setCellTag(int row, int column, const QVariant& tag);

    void setColumns(int count);
    void insertRow(int at, const QStringList& cells);
    // Many rows at the end in one insertion, so the view is told once.
    void appendRows(const QList<QStringList>& cells, const QList<QVariant>& tags);
    // The rows of a source at the end in one insertion, in the order given (positions in the
    // source; all of them in source order when empty).
    void appendSource(std::shared_ptr<const ListBoxRows> source, const std::vector<int>& order = {});
    void removeRowAt(int at);
    void clear();

    // The positions of the rows ordered by the natural order of one column's texts (stable).
    std::vector<int> sortedOrder(int column, bool descending) const;
    // Puts the rows into that order (order[i] is the row that goes to place i).
    void reorder(const std::vector<int>& order);
    // Where the row would stand among the other rows, which are in sorted order, counted as if
    // it were not in the list.
    int sortedPlace(int row, int column, bool descending) const;
    // Moves one row, telling the view, so the selection moves with it.
    void moveRow(int from, int to);

    // Whether exactly one row has a tag equal to the value (valuesEqual), known without
    // reading every tag: the count of each tag is kept from the first question on. False
    // when that cannot be told exactly (tags with fractions, which compare with a tolerance).
    bool tagIsUnique(const QVariant& value) const;

    int columns = 1;
    QStringList headers;
    QList<QVariant> columnTags;

private:
    struct Own {
        QStringList cells;
        QVariant tag;
        QList<QVariant> cellTags;
    };
    struct Row {
        int source = -1; // index into m_sources, -1 for a row with its own cells
        int index = 0;   // the row's position in its source
        std::unique_ptr<Own> own;
    };
    // The row's own record, made from its source's texts and tag on first write.
    Own& own(int row);

    // What a tag counts as: equal keys exactly when valuesEqual holds for the tags, except for
    // numbers with a fraction, which compare with a tolerance and cannot be counted exactly.
    struct TagKey {
        enum Kind { Null, Whole, Text, Fraction } kind = Null;
        qint64 whole = 0;
        QString text;
    };
    static TagKey tagKey(const QVariant& tag);
    void countTag(const QVariant& tag, int change);
    void forgetTagCounts();

    std::vector<Row> m_rows;
    std::vector<std::shared_ptr<const ListBoxRows>> m_sources;
    bool m_counted = false;
    bool m_countsExact = true;
    QHash<qint64, int> m_wholeTags;
    QHash<QString, int> m_textTags;
    int m_nullTags = 0;
};

} // namespace platform
