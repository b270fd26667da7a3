#pragma once

#include "platform/graphics/Graphics.h"
#include "platform/ui/DesktopUIControl.h"
#include "platform/ui/ListBoxRows.h"

#include <QPersistentModelIndex>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace platform {

// A list of rows and columns of text, with an optional header row, a tag per row, per column
// and per cell, selection, sorting by a header click and paint events. Fast for tens of
// thousands of rows.
//
// Selection: SelectionChanged is raised synchronously whenever the set of selected rows
// changes: by a click or a key, by assigning SelectedRowIndex or RowSelectedAt, and when a
// selected row is removed (RemoveRowAt, RemoveAllRows). Sorting keeps the selected rows
// selected and raises nothing.
//
// Sorting: a header click sorts by that column (a second click turns the direction), in
// natural order: ignoring case, with numbers compared as numbers, so dates and readings sort
// as a person expects. While a sorting column is set the list stays sorted: added rows (one at
// a time or many) take their sorted places, and a row whose cell of the sorting column changes
// moves there, with the selection going along. That move waits until the list is next used
// for anything but writing that same row (or painted, or the event loop turns), so a caller
// may write a row's cells one after the other by the index it has.
//
// Painting a cell: the cell is filled with the list's background, then PaintCellBackground
// is raised with a context over the cell (true: the handler painted it all, the list draws no
// selection highlight); then PaintCellText with the context and the text's position (true: the
// handler drew the text); otherwise the list draws the text. PaintCellBackground is also raised
// for the empty rows that fill the list below its last row. A header cell: PaintHeaderBackground
// (true: handled; otherwise the list draws its own header background), then
// PaintHeaderContent (true: handled; otherwise the list draws the heading text with the font
// settings the context holds then, so a handler may set Bold and return false).
class DesktopListBox : public DesktopUIControl {
    Q_OBJECT
public:
    enum class RowSelectionTypes { Single = 0, Multiple = 1 };
    enum class GridLineStyles { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };
    enum class SortDirections { None = 0, Ascending = 1, Descending = -1 };
    static constexpr int NoSortColumn = -1;

    DesktopListBox(DesktopWindow* window, const QString& name, DesktopUIControl* parent = nullptr);
    ~DesktopListBox() override;

    // Columns.
    int ColumnCount() const;
    void SetColumnCount(int count); // 1 at least
    int LastColumnIndex() const { return ColumnCount() - 1; }
    bool HasHeader() const;
    void SetHasHeader(bool on);
    QString HeaderAt(int column) const;
    void SetHeaderAt(int column, const QString& text);
    // Widths separated by commas: pixels ("80"), a share of the list's width ("66%"), or "*"
    // for an equal share of what is left (also for columns the text does not name).
    QString ColumnWidths() const { return m_columnWidths; }
    void SetColumnWidths(const QString& widths);
    // The width a column has now, in pixels.
    int ColumnWidthAt(int column) const;
    QVariant ColumnTagAt(int column) const;
    void SetColumnTagAt(int column, const QVariant& tag);

    // Rows. Indexes outside the rows raise OutOfBoundsException.
    void AddRow(const QStringList& cells = {});
    void AddRow(const QString& firstCell);
    void AddRowAt(int index, const QStringList& cells = {});
    // Appends many rows at once, each with its row tag (a list as long as cells, or empty).
    void AddRows(const QList<QStringList>& cells, const QList<QVariant>& tags = {});
    // Appends the rows of a source, which the list keeps: their texts and tags are asked for
    // only when painted or read, so a long list fills in time for its visible rows alone.
    // Writing a cell or a tag of such a row gives it texts of its own.
    void AddRows(const std::shared_ptr<const ListBoxRows>& rows);
    int RowCount() const;
    int LastRowIndex() const { return RowCount() - 1; }
    int LastAddedRowIndex() const;
    void RemoveRowAt(int index);
    void RemoveAllRows();
    QString CellTextAt(int row, int column) const;
    void SetCellTextAt(int row, int column, const QString& text);
    QVariant RowTagAt(int row) const;
    void SetRowTagAt(int row, const QVariant& tag);
    // The first row whose tag equals the value (numbers by value, so a key read as text finds
    // the row tagged with the number); -1 when none.
    int RowWithTag(const QVariant& value) const;
    QVariant CellTagAt(int row, int column) const;
    void SetCellTagAt(int row, int column, const QVariant& tag);

    // Selection. SelectedRowIndex is the first selected row, -1 when none; assigning -1
    // clears the selection.
    int SelectedRowIndex() const;
    void SetSelectedRowIndex(int row);
    int SelectedRowCount() const;
    bool RowSelectedAt(int row) const;
    void SetRowSelectedAt(int row, bool selected);
    RowSelectionTypes RowSelectionType() const { return m_selectionType; }
    void SetRowSelectionType(RowSelectionTypes type);

    // Sorting by the texts of one column, in natural order (NaturalSortKey.h).
    int SortingColumn() const { return m_sortColumn; }
    void SetSortingColumn(int column);
    SortDirections ColumnSortDirectionAt(int column) const;
    void SetColumnSortDirectionAt(int column, SortDirections direction);
    void Sort();

    // Appearance.
    void SetGridLineStyle(GridLineStyles style);
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height); // -1: from the font
    void SetAllowResizableColumns(bool allow);
    void SetHasBorder(bool border);
    void ScrollToRow(int row);

    // Events.
    std::function<void()> SelectionChanged;
    std::function<void()> DoublePressed;
    std::function<bool(Graphics& g, int row, int column)> PaintCellBackground;
    std::function<bool(Graphics& g, int row, int column, int x, int y)> PaintCellText;
    std::function<bool(Graphics& g, int column)> PaintHeaderBackground;
    std::function<bool(Graphics& g, int column)> PaintHeaderContent;
    // A click on a header cell; true keeps the list from sorting by that column.
    std::function<bool(int column)> HeaderPressed;

    // For tests: the widget rows are drawn in, and the place of a cell in it.
    QWidget* viewport() const;
    QRect cellRect(int row, int column) const;
    QWidget* headerWidget() const;
    QRect headerRect(int column) const;

protected:
    virtual void handleSelectionChanged();
    virtual void handleDoublePressed();
    virtual bool handlePaintCellBackground(Graphics& g, int row, int column);
    virtual bool handlePaintCellText(Graphics& g, int row, int column, int x, int y);
    virtual bool handlePaintHeaderBackground(Graphics& g, int column);
    virtual bool handlePaintHeaderContent(Graphics& g, int column);
    virtual bool handleHeaderPressed(int column);

private:
    friend class ListBoxView;
    friend class ListBoxHeader;
    friend class ListBoxModel;
    friend class ListBoxDelegate;
    void applyColumnWidths();
    void selectionFromView();
    void raiseIfSelectionChanged(const QList<int>& before);
    QList<int> selectedRows() const;
    void checkRow(int row) const;
    void checkColumn(int column) const;
    void headerClicked(int column);
    bool isSorted() const;
    // Moves the row whose sorting cell changed to its place, if one waits.
    void placePending() const;
    // Gives way to the waiting move unless the row is the one waiting.
    void placePendingUnless(int row) const;
    // Moves a row to its sorted place when the list is sorted; returns where it is.
    int placeSorted(int row);

    class ListBoxModel* m_model;
    class ListBoxView* m_view;
    QString m_columnWidths;
    int m_lastAdded = -1;
    int m_sortColumn = NoSortColumn;
    RowSelectionTypes m_selectionType = RowSelectionTypes::Single;
    int m_quiet = 0;
    mutable QPersistentModelIndex m_unplaced;
};

} // namespace platform
