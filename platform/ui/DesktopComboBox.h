#pragma once

#include "platform/ui/DesktopUIControl.h"

#include <QStringList>

namespace platform {

// A list of rows with an editable text. Adding rows selects nothing.
class DesktopComboBox : public DesktopUIControl {
    Q_OBJECT
public:
    DesktopComboBox(DesktopWindow* window, const QString& name, DesktopUIControl* parent = nullptr);

    void AddRow(const QString& text);
    void AddRows(const QStringList& texts);
    void AddRowAt(int index, const QString& text);
    int RowCount() const;
    int LastRowIndex() const { return RowCount() - 1; }
    QString RowTextAt(int index) const; // OutOfBoundsException outside the rows
    void RemoveRowAt(int index);
    void RemoveAllRows();

    // The edited text. Assigning raises TextChanged when it differs.
    QString Text() const;
    void SetText(const QString& text);
    QString Hint() const;
    void SetHint(const QString& hint);
    // -1 when no row is selected. Assigning a different index raises SelectionChanged (and,
    // as the text follows the row, TextChanged).
    int SelectedRowIndex() const;
    void SetSelectedRowIndex(int index);

    // The selected row's text (empty when none is selected).
    std::function<void(const QString& itemText)> SelectionChanged;
    std::function<void()> TextChanged;

protected:
    virtual void handleSelectionChanged(const QString& itemText);
    virtual void handleTextChanged();

private:
    int m_quiet = 0;
};

} // namespace platform
