/*
 * Wraps a QPushButton whose look comes from a style sheet built from the colour and alignment
 * fields. Each colour or alignment setter stores its value and calls restyle, which rebuilds the
 * whole sheet from all three fields, so the setters may run in any order. Clicks, from the user or
 * from Press, go through dispatchEvent to handlePressed and then to Pressed.
 */
#include "platform/ui/DesktopBevelButton.h"

#include "platform/core/EventDispatch.h"

#include <QPixmap>
#include <QPushButton>

namespace platform {

DesktopBevelButton::DesktopBevelButton(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : DesktopUIControl(window, name, parent) {
    auto* button = new QPushButton();
    // Off, so focusing the button in a dialog does not make it a default button.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, this, [this] { dispatchEvent([this] { handlePressed(); }); });
    setWidget(button);
}

QString DesktopBevelButton::Caption() const {
    return static_cast<QPushButton*>(widget())->text();
}
void DesktopBevelButton::SetCaption(const QString& caption) {
    static_cast<QPushButton*>(widget())->setText(caption);
}

void DesktopBevelButton::SetCaptionAlignment(CaptionAlignments alignment) {
    m_alignment = alignment;
    restyle();
}

void DesktopBevelButton::SetIcon(const Picture& icon) {
    m_icon = icon;
    auto* button = static_cast<QPushButton*>(widget());
    // A nil picture becomes an empty QIcon, which removes the icon.
    button->setIcon(icon.IsNil() ? QIcon() : QIcon(QPixmap::fromImage(icon.toImage())));
}

void DesktopBevelButton::SetBackgroundColor(const QColor& color) {
    m_background = color;
    restyle();
}

void DesktopBevelButton::SetTextColor(const QColor& color) {
    m_text = color;
    restyle();
}

void DesktopBevelButton::SetAllowFocus(bool allow) {
    widget()->setFocusPolicy(allow ? Qt::StrongFocus : Qt::NoFocus);
    // Setting an invalid QVariant removes this dynamic property from the widget.
    widget()->setProperty("platformNaturalFocus", QVariant());
}

void DesktopBevelButton::restyle() {
    QString style;
    // The border is the background made 1.5 times darker, so the edge stays visible against the
    // fill.
    if (m_background.isValid())
        style += QStringLiteral("background-color: %1; border: 1px solid %2; border-radius: 3px;")
                     .arg(m_background.name(), m_background.darker(150).name());
    if (m_text.isValid())
        style += QStringLiteral("color: %1;").arg(m_text.name());
    switch (m_alignment) {
    case CaptionAlignments::Left:
        style += QStringLiteral("text-align: left;");
        break;
    case CaptionAlignments::Right:
        style += QStringLiteral("text-align: right;");
        break;
    case CaptionAlignments::Center:
        break;
    }
    // With the default fields (invalid colours and Center) the sheet is empty, and clearing it
    // gives the native look back; Right alone gives "QPushButton {text-align: right;}".
    widget()->setStyleSheet(style.isEmpty() ? QString() : QStringLiteral("QPushButton {") + style + QLatin1Char('}'));
}

void DesktopBevelButton::Press() {
    // click() emits clicked, so Pressed runs just as for a user click.
    if (widget() && widget()->isEnabled())
        static_cast<QPushButton*>(widget())->click();
}

void DesktopBevelButton::handlePressed() {
    if (Pressed)
        Pressed();
}

} // namespace platform
