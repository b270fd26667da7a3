#pragma once

#include <QHeaderView>

namespace platform {

class DesktopListBox;

// The heading row of a DesktopListBox: its PaintHeaderBackground and PaintHeaderContent
// events, the heading texts and the sort arrow of the sorting column.
class ListBoxHeader : public QHeaderView {
public:
    explicit ListBoxHeader(DesktopListBox* owner);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    DesktopListBox* m_owner;
};

} // namespace platform
