#pragma once

#include "platform/ui/DesktopRadioButton.h"
#include "platform/ui/DesktopUIControl.h"

#include <QList>

namespace platform {

// A group of radio buttons of which one or none is selected, laid out one under the other (or
// side by side). SelectionChanged follows a click and every assignment of a different
// SelectedIndex, synchronously.
class DesktopRadioGroup : public DesktopUIControl {
    Q_OBJECT
public:
    enum class Orientations { Vertical = 0, Horizontal = 1 };

    DesktopRadioGroup(DesktopWindow* window, const QString& name, DesktopUIControl* parent = nullptr);
    ~DesktopRadioGroup() override;

    // Adds a button with that caption at the end and returns it.
    DesktopRadioButton* AddItem(const QString& caption);
    // Adds a button made by the caller at the end; the group takes ownership.
    void Add(DesktopRadioButton* button);
    int Count() const { return int(m_buttons.size()); }
    int LastIndex() const { return Count() - 1; }
    DesktopRadioButton* ItemAt(int index) const; // OutOfBoundsException outside the buttons
    void RemoveAt(int index);
    // Removes every button; none is selected afterwards.
    void RemoveAll();

    // -1: none selected. An index outside the buttons raises OutOfBoundsException.
    int SelectedIndex() const;
    void SetSelectedIndex(int index);
    DesktopRadioButton* SelectedItem() const;

    Orientations Orientation() const { return m_orientation; }
    void SetOrientation(Orientations orientation);

    // The newly selected button (nullptr when the selection became none).
    std::function<void(DesktopRadioButton* button)> SelectionChanged;

    // As a tab stop the group is one stop: its selected button, or its first when none is.
    QList<QWidget*> tabWidgets() const override;

protected:
    virtual void handleSelectionChanged(DesktopRadioButton* button);

private:
    friend class DesktopRadioButton;
    void relayout();
    QList<DesktopRadioButton*> m_buttons;
    Orientations m_orientation = Orientations::Vertical;
    int m_selected = -1;
};

} // namespace platform
