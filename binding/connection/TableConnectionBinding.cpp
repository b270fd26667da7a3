// Binding: BindAllControls hands the window's connections to every kit control, and the Bind...
// operations through which each control registers with its connection: the entry controls in
// binding order (the first text control in tab order gets the focus when editing starts), the
// result list, the search field, the navigation and editing buttons and the toolbar, and the
// single command controls.
#include "binding/connection/TableConnection.h"

#include "binding/commands/BackToolbarButton.h"
#include "binding/commands/DeleteToolbarButton.h"
#include "binding/commands/EditToolbarButton.h"
#include "binding/commands/EditingButton.h"
#include "binding/commands/NavigationButton.h"
#include "binding/commands/NewToolbarButton.h"
#include "binding/commands/QueryRowsListBox.h"
#include "binding/commands/SearchField.h"
#include "binding/commands/Toolbar.h"
#include "binding/commands/UndoToolbarButton.h"
#include "binding/connection/Bindable.h"
#include "binding/connection/BindableWithData.h"
#include "binding/controls/TextArea.h"
#include "binding/controls/TextField.h"
#include "platform/database/Database.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/PostgreSQLDatabase.h"
#include "platform/ui/DesktopButton.h"
#include "platform/ui/DesktopListBox.h"
#include "platform/ui/DesktopToolbarButton.h"

namespace BindKit {

using platform::DatabaseException;

void TableConnection::BindAllControls(platform::DesktopWindow* window) {
    // The table name must be set before anything is bound. An empty name throws here, before the
    // schema step or any control is touched.
    if (Table.isEmpty())
        throw DatabaseException(
            QStringLiteral("The Table property for an instance of BindKit.Connector cannot be nil."));
    // For a PostgreSQL connection, a table written as schema.table is cut down to its table part,
    // and the search path is set to the schema. Because Table loses its dot, a later call, such as
    // one from rebindParentWindow, finds no dot and leaves the path as it is.
    if (dynamic_cast<platform::PostgreSQLDatabase*>(Connection.get()))
        SetPostgreSQLSchema();
    // With no window, the schema step above has still run, but no control is bound and the
    // first-control choice is left unchanged.
    if (!window)
        return;

    // Every TableConnection among the window's objects is gathered, this one included, and each
    // control receives the whole list.
    QList<TableConnection*> connections;
    for (QObject* object : window->Objects()) {
        if (auto* connection = qobject_cast<TableConnection*>(object))
            connections.append(connection);
    }

    // The start value means a text control whose tab index is 100000 or more is never chosen. The
    // comparison is strict, so on equal indexes the earlier control in the list wins. For example,
    // tab indexes 3, 1, 1 pick the second control.
    int lowestTabIndex = 100000;
    // Iteration is over this copy, so any control added during binding is not visited in this
    // pass.
    const QList<platform::DesktopUIControl*> controls = window->Controls(); // binding may add controls
    for (platform::DesktopUIControl* control : controls) {
        // Entry controls are tested first. A control matching both casts gets only the entry Bind.
        if (auto* entry = dynamic_cast<BindableWithData*>(control)) {
            entry->Bind(connections);
            // Only text fields and text areas compete for the focus on edit start.
            const bool textControl = dynamic_cast<TextField*>(control) || dynamic_cast<TextArea*>(control);
            if (textControl && control->TabIndex() < lowestTabIndex) {
                lowestTabIndex = control->TabIndex();
                m_firstControlInTabOrder = control;
            }
        } else if (auto* command = dynamic_cast<Bindable*>(control)) {
            command->Bind(connections);
        }
    }
}

// A null control is ignored. The column falls back to the control's name and is lower-cased either
// way: a control named FirstName with an empty column binds to firstname. Entries are appended
// without a duplicate check.
void TableConnection::BindEntryControl(platform::DesktopUIControl* control, const QString& column) {
    if (!control)
        return;
    BoundControlEntry entry;
    entry.control = control;
    entry.Column = (column.isEmpty() ? control->Name() : column).toLower();
    m_boundControls.append(entry);
}

// Each Bind...Button overload replaces whatever the slot held, so the last binding wins.
// BindEditingButton and BindToolbar also write into these same slots, so their order against these
// calls decides which command is used.
void TableConnection::BindEditButton(platform::DesktopUIControl* control) {
    m_editButton = CommandReference::control(control);
}
void TableConnection::BindEditButton(platform::DesktopToolbarButton* item) {
    m_editButton = CommandReference::toolbarButton(item);
}
void TableConnection::BindUndoButton(platform::DesktopUIControl* control) {
    m_undoButton = CommandReference::control(control);
}
void TableConnection::BindUndoButton(platform::DesktopToolbarButton* item) {
    m_undoButton = CommandReference::toolbarButton(item);
}
void TableConnection::BindDeleteButton(platform::DesktopUIControl* control) {
    m_deleteButton = CommandReference::control(control);
}
void TableConnection::BindDeleteButton(platform::DesktopToolbarButton* item) {
    m_deleteButton = CommandReference::toolbarButton(item);
}
// The New command can be bound directly only from a DesktopButton. Its toolbar and segment forms
// come through BindToolbar and BindEditingButton.
void TableConnection::BindNewButton(platform::DesktopButton* button) {
    m_newButton = CommandReference::control(button);
}
void TableConnection::BindMoveToFirstRowButton(platform::DesktopUIControl* control) {
    m_moveToFirstRowButton = CommandReference::control(control);
}
void TableConnection::BindMoveToFirstRowButton(platform::DesktopToolbarButton* item) {
    m_moveToFirstRowButton = CommandReference::toolbarButton(item);
}
void TableConnection::BindMoveToPreviousRowButton(platform::DesktopUIControl* control) {
    m_moveToPreviousRowButton = CommandReference::control(control);
}
void TableConnection::BindMoveToPreviousRowButton(platform::DesktopToolbarButton* item) {
    m_moveToPreviousRowButton = CommandReference::toolbarButton(item);
}
void TableConnection::BindMoveToNextRowButton(platform::DesktopUIControl* control) {
    m_moveToNextRowButton = CommandReference::control(control);
}
void TableConnection::BindMoveToNextRowButton(platform::DesktopToolbarButton* item) {
    m_moveToNextRowButton = CommandReference::toolbarButton(item);
}
void TableConnection::BindMoveToLastRowButton(platform::DesktopUIControl* control) {
    m_moveToLastRowButton = CommandReference::control(control);
}
void TableConnection::BindMoveToLastRowButton(platform::DesktopToolbarButton* item) {
    m_moveToLastRowButton = CommandReference::toolbarButton(item);
}

// Only the list's column tag is set, to the lower-cased name; the connection keeps nothing. A null
// list is ignored.
void TableConnection::BindListBoxColumn(platform::DesktopListBox* list, int column, const QString& name) {
    if (list)
        list->SetColumnTagAt(column, name.toLower());
}

// A null list clears the binding, so HasBoundListBox then reports false.
void TableConnection::BindListBoxControl(QueryRowsListBox* list) {
    m_boundListBox = list;
}

void TableConnection::BindNavigationButton(platform::DesktopSegmentedButton* button) {
    m_navigationButton = button;
}

void TableConnection::BindSearchField(SearchField* field) {
    m_searchField = field;
}

// The button is stored even when null. Each enabled flag points its command slot at the segment
// with the matching caption, overriding an earlier control or toolbar binding. A flag that is off
// leaves its slot as it was.
void TableConnection::BindEditingButton(EditingButton* button) {
    m_editingButton = button;
    if (!button)
        return;
    if (button->DeleteRow)
        m_deleteButton = CommandReference::segment(button, button->ButtonIndex(QStringLiteral("Delete")));
    if (button->NewRow)
        m_newButton = CommandReference::segment(button, button->ButtonIndex(QStringLiteral("New")));
    if (button->UndoRowChanges)
        m_undoButton = CommandReference::segment(button, button->ButtonIndex(QStringLiteral("Undo")));
    if (button->EditRow)
        m_editButton = CommandReference::segment(button, button->ButtonIndex(QStringLiteral("Edit")));
}

// The repeat check compares against the toolbar bound before this call, so it is computed before
// m_toolbar is overwritten.
void TableConnection::BindToolbar(Toolbar* toolbar) {
    // The same toolbar again: its items were made after its first binding.
    const bool again = toolbar && m_toolbar == toolbar;
    m_toolbar = toolbar;
    if (!toolbar)
        return;
    // Only the five recognised item kinds fill slots. Slots for kinds the toolbar lacks keep their
    // earlier binding rather than being cleared.
    for (int i = 0; i < toolbar->Count(); ++i) {
        platform::DesktopToolbarItem* item = toolbar->ButtonAt(i);
        if (dynamic_cast<BackToolbarButton*>(item))
            m_backButton = CommandReference::toolbarButton(item);
        else if (dynamic_cast<DeleteToolbarButton*>(item))
            m_deleteButton = CommandReference::toolbarButton(item);
        else if (dynamic_cast<EditToolbarButton*>(item))
            m_editButton = CommandReference::toolbarButton(item);
        else if (dynamic_cast<NewToolbarButton*>(item))
            m_newButton = CommandReference::toolbarButton(item);
        else if (dynamic_cast<UndoToolbarButton*>(item))
            m_undoButton = CommandReference::toolbarButton(item);
    }
    // On a first binding the states are not applied. On a repeat, the newly made items are brought
    // in line with the current row state.
    if (again)
        applyCommandStates();
}

// These accessors return the stored pointers as they are, which may be null when nothing was
// bound.
bool TableConnection::HasBoundListBox() const {
    return m_boundListBox != nullptr;
}

QueryRowsListBox* TableConnection::BoundQueryRowsListBox() const {
    return m_boundListBox;
}

Toolbar* TableConnection::BoundToolbar() const {
    return m_toolbar;
}

EditingButton* TableConnection::BoundEditingButton() const {
    return m_editingButton;
}

SearchField* TableConnection::BoundSearchField() const {
    return m_searchField;
}

platform::DesktopSegmentedButton* TableConnection::BoundNavigationButton() const {
    return m_navigationButton;
}

// Does nothing when BindAllControls found no text control.
void TableConnection::SetFocusToFirstControl() {
    if (m_firstControlInTabOrder)
        m_firstControlInTabOrder->SetFocus();
}

// Without a parent window this does nothing. Otherwise the full BindAllControls runs again,
// including the table-name check, which can throw.
void TableConnection::rebindParentWindow() {
    if (platform::DesktopWindow* window = ParentWindow())
        BindAllControls(window);
}

// Entries whose control is null are left out of the copy, but m_boundControls itself keeps them.
QList<BoundControlEntry> TableConnection::boundEntries() const {
    QList<BoundControlEntry> entries;
    for (const BoundControlEntry& entry : m_boundControls) {
        if (entry.control)
            entries.append(entry);
    }
    return entries;
}

} // namespace BindKit
