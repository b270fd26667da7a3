#include "binding/commands/Toolbar.h"

#include "binding/commands/BackToolbarButton.h"
#include "binding/commands/ConnectionChoice.h"
#include "binding/commands/DeleteToolbarButton.h"
#include "binding/commands/EditToolbarButton.h"
#include "binding/commands/NewToolbarButton.h"
#include "binding/commands/UndoToolbarButton.h"
#include "binding/connection/TableConnection.h"
#include "platform/core/Timer.h"
#include "platform/database/DatabaseException.h"
#include "platform/ui/DesktopWindow.h"
#include "platform/ui/MessageBox.h"

namespace BindKit {

namespace {
// Shown for a failed press of an item that carries no failure text of its own, so the user
// never gets an empty message box.
const char* const kNewFailed = "An error occurred while attempting create a row.";
const char* const kOtherFailed = "An error occurred.";
} // namespace

Toolbar::Toolbar(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent)
    : platform::DesktopToolbar(window, name, parent) {
    // The flags are set by the window after the toolbar is made, so the items come later.
    const auto addButtons = [this]() { AddButtons(); };
    platform::Timer::CallLater(0, addButtons, this);
}

void Toolbar::AddButtons() {
    auto add = [this](platform::DesktopToolbarButton* item) {
        if (Localize)
            Localize(item);
        AddButton(item);
    };
    if (DeleteButton)
        add(new DeleteToolbarButton());
    if (NewButton)
        add(new NewToolbarButton());
    if (UndoButton)
        add(new UndoToolbarButton());
    if (EditButton)
        add(new EditToolbarButton());
    m_itemsAdded = true;
    // A binding that came before the items (a window binding in its Opening) registered an
    // empty toolbar; register again so the connection drives the items it now has.
    if (Connector)
        Connector->BindToolbar(this);
}

void Toolbar::Bind(const QList<TableConnection*>& connections) {
    bindCommandControl(*this, connections, [this](TableConnection* chosen) { chosen->BindToolbar(this); });
}

void Toolbar::handlePressed(platform::DesktopToolbarItem* item) {
    QString failure;
    try {
        if (dynamic_cast<BackToolbarButton*>(item)) {
            failure = QString::fromLatin1(kOtherFailed);
            if (Window())
                Window()->Close();
        } else if (auto* deleteItem = dynamic_cast<DeleteToolbarButton*>(item)) {
            failure = deleteItem->ErrorMessage;
            if (Connector)
                Connector->ConfirmDeleteRow(Window());
            return; // the window hears nothing of a delete
        } else if (auto* editItem = dynamic_cast<EditToolbarButton*>(item)) {
            failure = editItem->ErrorMessage;
            if (Connector) {
                Connector->EditRow();
                if (Connector->CreateNewRow)
                    Close();
            }
        } else if (dynamic_cast<NewToolbarButton*>(item)) {
            failure = QString::fromLatin1(kNewFailed);
            if (Connector)
                Connector->NewRow();
        } else if (auto* undoItem = dynamic_cast<UndoToolbarButton*>(item)) {
            failure = undoItem->ErrorMessage;
            if (Connector)
                Connector->UndoRowChanges();
        } else {
            failure = QString::fromLatin1(kOtherFailed);
        }
        if (Pressed)
            Pressed(item);
    } catch (const platform::DatabaseException&) {
        platform::MessageBox(failure.isEmpty() ? QString::fromLatin1(kOtherFailed) : failure);
    }
}

void Toolbar::handleClosing() {
    if (Connector)
        Connector->Close();
}

} // namespace BindKit
