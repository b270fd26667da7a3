#pragma once

#include <QTableView>

namespace platform {

class DesktopListBox;

// The table view a DesktopListBox shows its rows in: it paints the empty rows below the last
// one like rows, lays the columns out again when resized and reports double clicks. Rows added
// at the end repaint only from the first of them down, not every row shown.
class ListBoxView : public QTableView {
public:
    explicit ListBoxView(DesktopListBox* owner) : m_owner(owner) {}

    // The row height asked for, -1 for one that follows the font.
    int autoRowHeight = -1;

    void setModel(QAbstractItemModel* model) override;
    void doItemsLayout() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    DesktopListBox* m_owner;
    // What changed in the model's rows since the rows were last laid out: rows added at the
    // end only (from m_appendedFrom on), or anything else (m_wholeLayout).
    int m_appendedFrom = -1;
    bool m_wholeLayout = false;
};

} // namespace platform
