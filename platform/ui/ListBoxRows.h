#pragma once

#include <QString>
#include <QVariant>

namespace platform {

// Rows a DesktopListBox shows without keeping a copy of their texts: the list asks for a
// cell's text only when it paints, sorts or hands out that cell, and for a row's tag only
// when it is read. The rows must not change while a list shows them.
class ListBoxRows {
public:
    virtual ~ListBoxRows() = default;
    virtual int Count() const = 0;
    virtual QString CellText(int row, int column) const = 0;
    virtual QVariant RowTag(int row) const = 0;
};

} // namespace platform
