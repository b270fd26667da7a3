#pragma once

#include "binding/controls/EntryControl.h"
#include "platform/ui/DesktopComboBox.h"

#include <functional>

namespace BindKit {

// A combo box bound to a text column. With AutoPopulate its list is filled from the column's
// distinct values when it is bound, as long as the list is still empty.
class ComboBox : public EntryControl<platform::DesktopComboBox> {
public:
    ComboBox(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent = nullptr);

    bool AutoPopulate = false;
    QString AutoPopulateTable;  // empty: Table, written back at the first fill
    QString AutoPopulateColumn; // empty: Column, written back at the first fill

    std::function<void(const QString& itemText)> SelectionChanged; // the chosen row's text
    std::function<void()> TextChanged;
    std::function<void()> Opening;
    // A failed fill; the text replaces the default message, an empty text shows nothing.
    std::function<QString()> Error;

    void Bind(const QList<TableConnection*>& connections) override;
    bool HasValue() const override; // the text is not empty

protected:
    void handleSelectionChanged(const QString& itemText) override;
    void handleTextChanged() override;
    void handleOpening() override;

private:
    void AutoPopulateRows();
};

} // namespace BindKit
