#pragma once

#include "platform/ui/DesktopToolbarItem.h"
#include "platform/ui/DesktopUIControl.h"

#include <QList>

namespace platform {

// A toolbar of items (buttons with caption and icon). Pressed is raised with the pressed item
// when the user presses an enabled item.
class DesktopToolbar : public DesktopUIControl {
    Q_OBJECT
public:
    DesktopToolbar(DesktopWindow* window, const QString& name, DesktopUIControl* parent = nullptr);
    ~DesktopToolbar() override;

    // Appends the item; the toolbar takes ownership.
    void AddButton(DesktopToolbarItem* item);
    void AddButtonAt(int index, DesktopToolbarItem* item);
    void RemoveButtonAt(int index);
    int Count() const { return int(m_items.size()); }
    int LastItemIndex() const { return Count() - 1; }
    // OutOfBoundsException outside the items.
    DesktopToolbarItem* ButtonAt(int index) const;

    // Presses the item as a click does (nothing when it is disabled).
    void PressItem(DesktopToolbarItem* item);

    std::function<void(DesktopToolbarItem* item)> Pressed;

    // For tests: the widget that shows an item.
    QWidget* itemWidget(DesktopToolbarItem* item) const;

protected:
    virtual void handlePressed(DesktopToolbarItem* item);

private:
    QList<DesktopToolbarItem*> m_items;
};

} // namespace platform
