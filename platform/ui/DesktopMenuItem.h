#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QMenu;

namespace platform {

// A menu, a menu item or a separator (Text "-"). Items hold sub-items (a menu on the bar, a
// sub-menu); the parent owns its children. MenuItemSelected is raised when the user chooses
// the item (or presses its shortcut); return true when handled.
//
// Without a handler, items named EditUndo, EditCut, EditCopy, EditPaste, EditClear and
// EditSelectAll act on the focused text control, and with AutoEnabled they are enabled only
// while they can act on it.
class DesktopMenuItem : public QObject {
    Q_OBJECT
public:
    explicit DesktopMenuItem(const QString& text = QString(), const QString& shortcut = QString());
    ~DesktopMenuItem() override;

    QString Name;
    bool AutoEnabled = true;

    QString Text() const { return m_text; }
    void SetText(const QString& text);
    // "Ctrl+Z", "Ctrl+Shift+S"; empty for none.
    QString Shortcut() const { return m_shortcut; }
    void SetShortcut(const QString& shortcut);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    bool HasCheckMark() const;
    void SetHasCheckMark(bool checked);
    bool IsSeparator() const { return m_text == QStringLiteral("-"); }

    // Sub-items. AddMenu appends (the item takes ownership).
    void AddMenu(DesktopMenuItem* item);
    void AddMenuAt(int index, DesktopMenuItem* item);
    void RemoveMenuAt(int index);
    int Count() const { return int(m_children.size()); }
    int LastRowIndex() const { return Count() - 1; }
    DesktopMenuItem* MenuAt(int index) const; // OutOfBoundsException outside the items
    // The direct sub-item of that name (case-insensitive), or nullptr.
    DesktopMenuItem* Child(const QString& name) const;
    DesktopMenuItem* ParentMenu() const { return m_parent; }

    std::function<bool()> MenuItemSelected;

    // Chooses the item as the user does.
    void Activate();

    // For the platform and tests: the Qt action that stands for this item (a sub-menu's action
    // when it holds items or lies on the bar), and its menu (nullptr for a plain item).
    QAction* action() const;
    QMenu* menu() const { return m_menu; }

protected:
    // The default: the handler, else the built-in behaviour of the item's kind and name.
    virtual bool handleMenuItemSelected();
    // Whether the item is on the bar itself (its action is always a menu).
    virtual bool isMenuBar() const { return false; }
    void childrenChanged();

private:
    friend class DesktopMenuBar;
    void ensureMenu();
    void rebuildMenu();
    void updateAutoEnabled();
    void restoreAutoEnabled();
    bool runEditCommand(bool dryRun);
    QString m_text;
    QString m_shortcut;
    QList<DesktopMenuItem*> m_children;
    DesktopMenuItem* m_parent = nullptr;
    QAction* m_action;
    QMenu* m_menu = nullptr;
    bool m_enabled = true;
};

} // namespace platform
