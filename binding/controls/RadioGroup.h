#pragma once

#include "binding/controls/EntryControl.h"
#include "platform/ui/DesktopRadioGroup.h"

#include <functional>

namespace BindKit {

// A radio group bound to a column: the button's index for an integer column, its caption for
// a text column. With AutoPopulate a group designed with one button gets one button per
// distinct value of the column when it is bound; it is filled once.
class RadioGroup : public EntryControl<platform::DesktopRadioGroup> {
public:
    RadioGroup(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent = nullptr);

    bool AutoPopulate = false;
    QString AutoPopulateTable;
    QString AutoPopulateColumn;

    std::function<void(platform::DesktopRadioButton* button)> SelectionChanged;
    std::function<void()> Opening;
    std::function<QString()> Error;

    void Bind(const QList<TableConnection*>& connections) override;
    bool HasValue() const override; // a button is selected

protected:
    void handleSelectionChanged(platform::DesktopRadioButton* button) override;
    void handleOpening() override;

private:
    void AutoPopulateRows();
    bool m_populated = false;
};

} // namespace BindKit
