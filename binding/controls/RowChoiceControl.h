#pragma once

#include "binding/controls/ChoiceFill.h"
#include "binding/controls/EntryControl.h"

#include <QList>
#include <QString>
#include <functional>

namespace BindKit {

class TableConnection;

// What the combo box and the pop-up menu share: a control bound to a text column whose value is
// chosen from a list of text rows. With AutoPopulate the rows are filled from the column's
// distinct values when it is bound, as long as the list is still empty. Base is the platform
// control (DesktopComboBox, DesktopPopupMenu); HasValue stays with each control.
template <class Base> class RowChoiceControl : public EntryControl<Base> {
public:
    using EntryControl<Base>::EntryControl;

    bool AutoPopulate = false;
    QString AutoPopulateTable;  // empty: Table, written back at the first fill
    QString AutoPopulateColumn; // empty: Column, written back at the first fill

    std::function<void(const QString& itemText)> SelectionChanged; // the chosen row's text
    std::function<void()> Opening;
    // A failed fill; the text replaces the default message, an empty text shows nothing.
    std::function<QString()> Error;

    void Bind(const QList<TableConnection*>& connections) override {
        EntryControl<Base>::Bind(connections);
        if (AutoPopulate)
            AutoPopulateRows();
    }

protected:
    void handleSelectionChanged(const QString& itemText) override {
        if (SelectionChanged)
            SelectionChanged(itemText);
        this->reportChangeToConnection();
    }

    void handleOpening() override {
        this->SetEnabled(false);
        if (Opening)
            Opening();
    }

private:
    void AutoPopulateRows() {
        // Rows already there (designed or from an earlier fill) stay as they are.
        if (this->RowCount() != 0)
            return;
        // Without a connection and its database there is nothing to read yet; a later binding fills.
        populateChoices(*this, nullptr, [this](const QString& value) { this->AddRow(EncodeUTF8(value)); });
    }
};

} // namespace BindKit
