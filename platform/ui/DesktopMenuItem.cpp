/*
 * Maps a tree of menu items onto Qt actions and menus. Each item starts as a plain QAction, and
 * once it holds sub-items (or lies on a bar) it also gets a QMenu whose menuAction then stands for
 * it on screen. When that happens, the parent rebuilds its own menu, or a bar emits menusChanged
 * so windows rebuild theirs. Choosing an action goes through Activate to the item's handler, or to
 * the built-in editing commands on the focused text control. While a menu is open, its edit items
 * with AutoEnabled are enabled only if a dry run of their command succeeds, and on hide they
 * return to the stored state.
 */
#include "platform/ui/DesktopMenuItem.h"

#include "platform/core/EventDispatch.h"
#include "platform/core/RuntimeException.h"
#include "platform/ui/DesktopMenuBar.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <functional>

namespace platform {

// The action is a QObject child of the item, so it is destroyed with it. Clicks and shortcuts both
// arrive through triggered, so they share Activate's enabled check and dispatch.
DesktopMenuItem::DesktopMenuItem(const QString& text, const QString& shortcut) : m_action(new QAction(this)) {
    QObject::connect(m_action, &QAction::triggered, this, [this] { Activate(); });
    SetText(text);
    SetShortcut(shortcut);
}

// Children's back pointers are cleared first: QObject destroys them after this body, and their
// destructors must not touch this item's list. The menu has no Qt parent, so it is deleted here.
DesktopMenuItem::~DesktopMenuItem() {
    for (DesktopMenuItem* child : std::as_const(m_children))
        child->m_parent = nullptr;
    if (m_parent)
        m_parent->m_children.removeAll(this);
    delete m_menu;
}

void DesktopMenuItem::SetText(const QString& text) {
    m_text = text;
    // A separator is a line only: styles draw the text of a separator action as a section heading.
    m_action->setText(IsSeparator() ? QString() : text);
    m_action->setSeparator(IsSeparator());
    if (m_menu)
        m_menu->setTitle(text);
}

// PortableText parses names such as "Ctrl+Shift+S" the same way on every platform; an empty string
// yields an empty sequence, which means no shortcut.
void DesktopMenuItem::SetShortcut(const QString& shortcut) {
    m_shortcut = shortcut;
    m_action->setShortcut(QKeySequence::fromString(shortcut, QKeySequence::PortableText));
}

bool DesktopMenuItem::Enabled() const {
    return m_enabled;
}

void DesktopMenuItem::SetEnabled(bool enabled) {
    // m_enabled is the stored state. The auto-enable pass may change the action while a menu is
    // open, and restoreAutoEnabled puts it back to this value.
    m_enabled = enabled;
    m_action->setEnabled(enabled);
    if (m_menu)
        m_menu->menuAction()->setEnabled(enabled);
}

bool DesktopMenuItem::Visible() const {
    // Reads through action(), so for an item that has a menu this is the menu action's visibility.
    return action()->isVisible();
}

void DesktopMenuItem::SetVisible(bool visible) {
    m_action->setVisible(visible);
    if (m_menu)
        m_menu->menuAction()->setVisible(visible);
}

bool DesktopMenuItem::HasCheckMark() const {
    return m_action->isChecked();
}

void DesktopMenuItem::SetHasCheckMark(bool checked) {
    // Checkability is only ever switched on: SetHasCheckMark(true) and then false leaves the
    // action checkable and unchecked.
    m_action->setCheckable(checked || m_action->isCheckable());
    m_action->setChecked(checked);
}

QAction* DesktopMenuItem::action() const {
    // Once a menu exists, the plain m_action is no longer shown; callers must use this to find
    // what is on screen.
    return m_menu ? m_menu->menuAction() : m_action;
}

// Made at most once. The new menu copies title, enabled state and visibility from the plain
// action, so the switch does not change what the user sees.
void DesktopMenuItem::ensureMenu() {
    if (m_menu)
        return;
    m_menu = new QMenu();
    m_menu->setTitle(m_text);
    m_menu->menuAction()->setEnabled(m_enabled);
    m_menu->menuAction()->setVisible(m_action->isVisible());
    // Auto-enable is worked out just before the menu opens, against whichever control has focus at
    // that moment.
    QObject::connect(m_menu, &QMenu::aboutToShow, this, [this] {
        for (DesktopMenuItem* child : std::as_const(m_children))
            child->updateAutoEnabled();
    });
    QObject::connect(m_menu, &QMenu::aboutToHide, this, [this] {
        for (DesktopMenuItem* child : std::as_const(m_children))
            child->restoreAutoEnabled();
    });
    // The item's own action now stands for nothing on screen; its parent shows the menu instead.
    if (m_parent)
        m_parent->childrenChanged();
}

// Re-adds each child's current action(), so a child that has just gained a menu shows up as a
// sub-menu rather than as a plain item.
void DesktopMenuItem::rebuildMenu() {
    if (!m_menu)
        return;
    m_menu->clear();
    for (DesktopMenuItem* child : std::as_const(m_children))
        m_menu->addAction(child->action());
}

// A bar holds no QMenu of its own; windows build their Qt bars from it, so it only signals them.
void DesktopMenuItem::childrenChanged() {
    if (auto* bar = qobject_cast<DesktopMenuBar*>(this))
        emit bar->menusChanged();
    else
        rebuildMenu();
}

void DesktopMenuItem::AddMenu(DesktopMenuItem* item) {
    AddMenuAt(Count(), item);
}

// A null item throws before anything changes. Otherwise the item is taken out of its old parent's
// list, and setParent makes this item its owner.
void DesktopMenuItem::AddMenuAt(int index, DesktopMenuItem* item) {
    if (!item)
        throw NilObjectException(QStringLiteral("The menu item is nil."));
    if (item->m_parent)
        item->m_parent->m_children.removeAll(item);
    item->setParent(this);
    item->m_parent = this;
    // Count() is read before the insert, so the index is clamped into 0..Count(): with 3 items,
    // index 10 appends at 3 and index -2 inserts at 0.
    m_children.insert(qBound(0, index, Count()), item);
    // Every menu on a bar becomes a QMenu even while empty; elsewhere it is this item that becomes
    // a sub-menu.
    if (isMenuBar())
        item->ensureMenu();
    else
        ensureMenu();
    childrenChanged();
}

// MenuAt throws on a bad index before the list is touched. Clearing m_parent keeps the destructor
// from removing the item a second time.
void DesktopMenuItem::RemoveMenuAt(int index) {
    DesktopMenuItem* item = MenuAt(index);
    m_children.removeAt(index);
    item->m_parent = nullptr;
    delete item;
    childrenChanged();
}

DesktopMenuItem* DesktopMenuItem::MenuAt(int index) const {
    if (index < 0 || index >= Count())
        throw OutOfBoundsException(QStringLiteral("Menu index %1 is out of bounds.").arg(index));
    return m_children[index];
}

// Returns the first match only; deeper items are not searched.
DesktopMenuItem* DesktopMenuItem::Child(const QString& name) const {
    for (DesktopMenuItem* child : m_children)
        if (child->Name.compare(name, Qt::CaseInsensitive) == 0)
            return child;
    return nullptr;
}

// Uses the stored enabled state, so a disabled item does nothing even when triggered in code.
void DesktopMenuItem::Activate() {
    if (!m_enabled)
        return;
    dispatchEvent(false, [this] { return handleMenuItemSelected(); });
}

// Falls back to the edit command only when there is no handler or it returns false; for other
// names that returns false.
bool DesktopMenuItem::handleMenuItemSelected() {
    if (MenuItemSelected && MenuItemSelected())
        return true;
    return runEditCommand(false);
}

// Items with a handler, separators and names outside the edit list keep their stored state. The
// action is enabled only if the item is enabled and a dry run can act.
void DesktopMenuItem::updateAutoEnabled() {
    if (!AutoEnabled || MenuItemSelected || IsSeparator())
        return;
    static const QStringList editNames = {QStringLiteral("EditUndo"),  QStringLiteral("EditCut"),
                                          QStringLiteral("EditCopy"),  QStringLiteral("EditPaste"),
                                          QStringLiteral("EditClear"), QStringLiteral("EditSelectAll")};
    if (editNames.contains(Name, Qt::CaseInsensitive))
        m_action->setEnabled(m_enabled && runEditCommand(true));
}

void DesktopMenuItem::restoreAutoEnabled() {
    m_action->setEnabled(m_enabled);
}

namespace {

// None stands for any name that is not a built-in edit command.
enum EditCommand { None, Undo, Cut, Copy, Paste, Clear, SelectAll };

// What an editing command needs to know of a text control, and how it acts on it.
struct EditTarget {
    // Each flag gates one or more commands in runOn; each function performs one command.
    bool writable, undoAvailable, hasSelection, canCopy, canPaste, hasText;
    std::function<void()> undo, cut, copy, paste, clear, selectAll;
};

// Whether the command can act on the target now; unless dryRun, it also acts.
bool runOn(const EditTarget& t, EditCommand command, bool dryRun) {
    // can stays false for None, and action stays null, so nothing runs.
    bool can = false;
    const std::function<void()>* action = nullptr;
    switch (command) {
    case Undo:
        can = t.writable && t.undoAvailable;
        action = &t.undo;
        break;
    case Cut:
        can = t.writable && t.hasSelection;
        action = &t.cut;
        break;
    case Clear:
        can = t.writable && t.hasSelection;
        action = &t.clear;
        break;
    case Copy:
        can = t.canCopy;
        action = &t.copy;
        break;
    case Paste:
        can = t.writable && t.canPaste;
        action = &t.paste;
        break;
    case SelectAll:
        can = t.hasText;
        action = &t.selectAll;
        break;
    case None:
        break;
    }
    // A dry run reports the same answer as a real run without calling the action.
    if (can && !dryRun && action)
        (*action)();
    return can;
}

} // namespace

// The standard editing commands on the focused text control. With dryRun, only whether the
// command can act now.
bool DesktopMenuItem::runEditCommand(bool dryRun) {
    // Names match case-insensitively, like Child and the auto-enable list.
    EditCommand command = None;
    if (Name.compare(QStringLiteral("EditUndo"), Qt::CaseInsensitive) == 0)
        command = Undo;
    else if (Name.compare(QStringLiteral("EditCut"), Qt::CaseInsensitive) == 0)
        command = Cut;
    else if (Name.compare(QStringLiteral("EditCopy"), Qt::CaseInsensitive) == 0)
        command = Copy;
    else if (Name.compare(QStringLiteral("EditPaste"), Qt::CaseInsensitive) == 0)
        command = Paste;
    else if (Name.compare(QStringLiteral("EditClear"), Qt::CaseInsensitive) == 0)
        command = Clear;
    else if (Name.compare(QStringLiteral("EditSelectAll"), Qt::CaseInsensitive) == 0)
        command = SelectAll;
    if (command == None)
        return false;
    // With no focused widget every cast below yields null, and the result is false.
    QWidget* focus = QApplication::focusWidget();
    // Spin boxes support SelectAll only, and always report it as available.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus)) {
        if (command != SelectAll)
            return false;
        if (!dryRun)
            spin->selectAll();
        return true;
    }
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        // Copy needs Normal echo, so hidden text (passwords) cannot be copied. Paste is always
        // offered for writable line edits, and clear uses del(), which here only runs with a
        // selection and so removes just the selected text.
        const EditTarget target{!line->isReadOnly(),
                                line->isUndoAvailable(),
                                line->hasSelectedText(),
                                line->hasSelectedText() && line->echoMode() == QLineEdit::Normal,
                                true,
                                !line->text().isEmpty(),
                                [line] { line->undo(); },
                                [line] { line->cut(); },
                                [line] { line->copy(); },
                                [line] { line->paste(); },
                                [line] { line->del(); },
                                [line] { line->selectAll(); }};
        return runOn(target, command, dryRun);
    }
    // QPlainTextEdit and QTextEdit share these member names but no base that declares them, so one
    // generic lambda serves both. Clear edits the document through a copy of the text cursor.
    auto editor = [&](auto* e) {
        const EditTarget target{!e->isReadOnly(),
                                e->document()->isUndoAvailable(),
                                e->textCursor().hasSelection(),
                                e->textCursor().hasSelection(),
                                e->canPaste(),
                                !e->document()->isEmpty(),
                                [e] { e->undo(); },
                                [e] { e->cut(); },
                                [e] { e->copy(); },
                                [e] { e->paste(); },
                                [e] { e->textCursor().removeSelectedText(); },
                                [e] { e->selectAll(); }};
        return runOn(target, command, dryRun);
    };
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        return editor(plain);
    if (auto* rich = qobject_cast<QTextEdit*>(focus))
        return editor(rich);
    return false;
}

} // namespace platform
