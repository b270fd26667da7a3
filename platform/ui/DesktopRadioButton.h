#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QRadioButton;

namespace platform {

class DesktopRadioGroup;

// One button of a radio group. Made on its own and handed to DesktopRadioGroup::Add, or made
// by AddItem; the group owns it from then on.
class DesktopRadioButton : public QObject {
    Q_OBJECT
public:
    explicit DesktopRadioButton(const QString& caption = QString());
    ~DesktopRadioButton() override;

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    QString Tooltip() const { return m_tooltip; }
    void SetTooltip(const QString& text);
    QVariant Tag;

    // Whether this button is the group's selected one.
    bool Value() const;
    DesktopRadioGroup* Group() const { return m_group; }

    // For the platform and tests: the widget while the button is in a group.
    QRadioButton* widget() const;

private:
    friend class DesktopRadioGroup;
    QString m_caption;
    bool m_enabled = true;
    QString m_tooltip;
    DesktopRadioGroup* m_group = nullptr;
    QPointer<QRadioButton> m_widget;
};

} // namespace platform
