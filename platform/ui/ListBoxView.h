#pragma once

#include <QTableView>

namespace platform {

class DesktopListBox;

// The table view a DesktopListBox shows its rows in: it paints the empty rows below the last
// one like rows, lays the columns out again when resized and reports double clicks.
class ListBoxView : public QTableView {
public:
    explicit ListBoxView(DesktopListBox* owner) : m_owner(owner) {}

    // The row height asked for, -1 for one that follows the font.
    int autoRowHeight = -1;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    DesktopListBox* m_owner;
};

} // namespace platform
