#pragma once

#include "platform/graphics/Picture.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QAction;

namespace platform {

class DesktopToolbar;

// An item of a toolbar. Made on its own (its constructor may set caption, icon and enabled
// state) and handed to DesktopToolbar::AddButton, which takes ownership.
class DesktopToolbarItem : public QObject {
    Q_OBJECT
public:
    explicit DesktopToolbarItem(const QString& caption = QString());
    ~DesktopToolbarItem() override;

    QString Name;
    QVariant Tag;

    QString Caption() const;
    void SetCaption(const QString& caption);
    Picture Icon() const { return m_icon; }
    void SetIcon(const Picture& icon);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    QString Tooltip() const;
    void SetTooltip(const QString& text);
    bool Visible() const;
    void SetVisible(bool visible);

    DesktopToolbar* Toolbar() const { return m_toolbar; }

    // For the platform and tests: the action that stands for the item on the toolbar.
    QAction* action() const { return m_action; }

private:
    friend class DesktopToolbar;
    QAction* m_action;
    Picture m_icon;
    DesktopToolbar* m_toolbar = nullptr;
};

} // namespace platform
