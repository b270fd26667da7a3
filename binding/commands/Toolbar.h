#pragma once

#include "binding/connection/Bindable.h"
#include "platform/ui/DesktopToolbar.h"

#include <QString>
#include <functional>

namespace platform {
class DesktopToolbarButton;
class DesktopToolbarItem;
} // namespace platform

namespace BindKit {

class TableConnection;

// A window toolbar driving a connection. Shortly after it is made (from the event loop) it
// adds its Delete, New, Undo and Edit items as its flags ask, letting the window localize
// each first; a press runs the item's connection operation, then tells the window.
class Toolbar : public platform::DesktopToolbar, public Bindable {
public:
    Toolbar(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent = nullptr);

    QString Table;
    TableConnection* Connector = nullptr;
    bool DeleteButton = false;
    bool NewButton = false;
    bool EditButton = false;
    bool UndoButton = false;

    // After the toolbar's own action for the pressed item (not for the Delete item).
    std::function<void(platform::DesktopToolbarItem* item)> Pressed;
    // An item the toolbar has just made, before it is added: the window may change its
    // caption, icon or texts.
    std::function<void(platform::DesktopToolbarButton* item)> Localize;

    void Bind(const QList<TableConnection*>& connections) override;

    // True once the deferred items have been added.
    bool itemsAdded() const { return m_itemsAdded; }

protected:
    void handlePressed(platform::DesktopToolbarItem* item) override;
    void handleClosing() override;

private:
    void AddButtons();
    bool m_itemsAdded = false;
};

} // namespace BindKit
