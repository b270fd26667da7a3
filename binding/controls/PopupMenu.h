#pragma once

#include "binding/controls/EntryControl.h"
#include "platform/ui/DesktopPopupMenu.h"

#include <functional>

namespace BindKit {

// A pop-up menu bound to a text column: the row whose text equals the value is selected. With
// AutoPopulate its rows are filled from the column's distinct values when it is bound, as long
// as it has none.
class PopupMenu : public EntryControl<platform::DesktopPopupMenu> {
public:
    PopupMenu(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent = nullptr);

    bool AutoPopulate = false;
    QString AutoPopulateTable;
    QString AutoPopulateColumn;

    std::function<void(const QString& itemText)> SelectionChanged; // the chosen row's text
    std::function<void()> Opening;
    std::function<QString()> Error;

    void Bind(const QList<TableConnection*>& connections) override;
    bool HasValue() const override; // the selected row's text is not empty

protected:
    void handleSelectionChanged(const QString& itemText) override;
    void handleOpening() override;

private:
    void AutoPopulateRows();
};

} // namespace BindKit
