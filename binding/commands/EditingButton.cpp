/*
 * Maps a press on a segment to a row command on the bound TableConnection. commands() rebuilds the
 * present commands from the four flags in the order Delete, New, Undo, Edit, and a segment's index
 * is its position in that list. A DatabaseException from a command is caught and reported with
 * that command's default text, or with the text from the Error callback. Opening turns off segment
 * selection and disables Undo, and closing asks the connection to close.
 */
#include "binding/commands/EditingButton.h"

#include "binding/commands/ConnectionChoice.h"
#include "binding/connection/TableConnection.h"
#include "binding/controls/ChoiceFill.h"
#include "platform/database/DatabaseException.h"

namespace BindKit {

namespace {
// A command's segment name and the default text shown when it fails.
struct Command {
    const char* name;
    const char* errorText;
};
const Command kDelete{"Delete", "An error occurred while attempting delete the row."};
const Command kNew{"New", "An error occurred while attempting create a row."};
const Command kUndo{"Undo", "An error occurred while attempting undo the changes you made."};
const Command kEdit{"Edit", "An error occurred while attempting to edit or save the row."};
} // namespace

EditingButton::EditingButton(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent)
    : platform::DesktopSegmentedButton(window, name, parent) {}

QStringList EditingButton::commands() const {
    QStringList list;
    if (DeleteRow)
        list << QLatin1String(kDelete.name);
    if (NewRow)
        list << QLatin1String(kNew.name);
    if (UndoRowChanges)
        list << QLatin1String(kUndo.name);
    if (EditRow)
        list << QLatin1String(kEdit.name);
    return list;
}

// Rebuilds the list on each call: with only NewRow and EditRow set, "edit" gives 1.
int EditingButton::ButtonIndex(const QString& name) const {
    const QStringList list = commands();
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void EditingButton::Bind(const QList<TableConnection*>& connections) {
    bindCommandControl(*this, connections, [this](TableConnection* chosen) { chosen->BindEditingButton(this); });
}

// The range check also covers a button with fewer segments than commands.
void EditingButton::SetEditButtonCaption(const QString& caption) {
    const int index = ButtonIndex(QStringLiteral("Edit"));
    if (index >= 0 && index < SegmentCount())
        SegmentAt(index)->SetCaption(caption);
}

// A press out of range or without a connection runs nothing but still raises Pressed; only
// DatabaseException is caught, so any other exception skips Pressed.
void EditingButton::handlePressed(int index) {
    const QStringList list = commands();
    if (index >= 0 && index < list.size() && Connector) {
        const QString command = list[index];
        try {
            if (command == QLatin1String(kDelete.name))
                Connector->ConfirmDeleteRow(nullptr); // the window stays open after a delete
            else if (command == QLatin1String(kNew.name))
                Connector->NewRow();
            else if (command == QLatin1String(kUndo.name))
                Connector->UndoRowChanges();
            else if (command == QLatin1String(kEdit.name))
                Connector->EditRow();
        } catch (const platform::DatabaseException&) {
            // The list holds only these four names, so the last branch is Edit.
            const Command* failed = command == QLatin1String(kDelete.name) ? &kDelete
                                    : command == QLatin1String(kNew.name)  ? &kNew
                                    : command == QLatin1String(kUndo.name) ? &kUndo
                                                                           : &kEdit;
            reportFailure(command, QString::fromLatin1(failed->errorText));
        }
    }
    if (Pressed)
        Pressed();
}

// The handler stays empty without an Error callback; the command name is captured by value for the
// later call.
void EditingButton::reportFailure(const QString& command, const QString& defaultText) {
    std::function<QString()> handler;
    if (Error)
        handler = [this, command]() { return Error(command); };
    reportControlError(handler, defaultText);
}

// Undo's segment is found by its position among the present commands.
void EditingButton::handleOpening() {
    SetSelectionStyle(SelectionStyles::None);
    if (UndoRowChanges) {
        const int undo = ButtonIndex(QStringLiteral("Undo"));
        if (undo >= 0 && undo < SegmentCount())
            SegmentAt(undo)->SetEnabled(false);
    }
    if (Opening)
        Opening();
}

void EditingButton::handleClosing() {
    // An edit or a new row still open when the window goes is undone.
    if (Connector)
        Connector->Close();
}

} // namespace BindKit
