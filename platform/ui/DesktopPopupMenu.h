#pragma once

#include "platform/ui/DesktopUIControl.h"

#include <QStringList>
#include <QVariant>

namespace platform {

// A pop-up menu: a list of rows of which one or none is selected. Adding or removing rows
// raises nothing; SelectionChanged follows a choice by the user and every assignment of a
// different SelectedRowIndex (SelectRowWithText included), synchronously.
class DesktopPopupMenu : public DesktopUIControl {
    Q_OBJECT
public:
    DesktopPopupMenu(DesktopWindow* window, const QString& name, DesktopUIControl* parent = nullptr);

    void AddRow(const QString& text);
    void AddRows(const QStringList& texts);
    void AddRowAt(int index, const QString& text);
    int RowCount() const;
    int LastRowIndex() const { return RowCount() - 1; }
    QString RowTextAt(int index) const; // OutOfBoundsException outside the rows
    QVariant RowTagAt(int index) const;
    void SetRowTagAt(int index, const QVariant& tag);
    void RemoveRowAt(int index);
    void RemoveAllRows(); // leaves no row selected

    // -1: no row selected. An index outside the rows raises OutOfBoundsException.
    int SelectedRowIndex() const;
    void SetSelectedRowIndex(int index);
    // The selected row's text, empty when none is selected.
    QString SelectedRowText() const;
    // Selects the first row whose text equals text; when no row has it, none is selected.
    void SelectRowWithText(const QString& text);

    // The selected row's text (empty when the selection became none).
    std::function<void(const QString& itemText)> SelectionChanged;

protected:
    virtual void handleSelectionChanged(const QString& itemText);

private:
    int m_quiet = 0;
};

} // namespace platform
