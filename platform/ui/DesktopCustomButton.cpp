/*
 * Draws a push button by hand through a QAbstractButton subclass that reads its caption, colours
 * and rounding from the owning control. Each setter stores its value and calls Refresh. Every
 * repaint asks currentFillColor for the fill, so the look follows the stored fields and the
 * widget's enabled, pressed and hover state. Clicks, from the user or from Press, go through
 * dispatchEvent to handlePressed and then to Pressed.
 */
#include "platform/ui/DesktopCustomButton.h"

#include "platform/core/EventDispatch.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>

namespace platform {

class CustomButtonWidget : public QAbstractButton {
public:
    explicit CustomButtonWidget(DesktopCustomButton* owner) : m_owner(owner) {
        // WA_Hover makes Qt repaint when the mouse enters or leaves. Focus stays off until
        // SetAcceptFocus turns it on.
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset by half a pixel so the 1-pixel border stroke lands on whole pixels instead of
        // being cut at the widget edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // ArcSize is a diameter, so the default 8 gives corners of radius 4.
        const double radius = m_owner->ArcSize() / 2;
        QPainterPath path;
        path.addRoundedRect(box, radius, radius);
        p.fillPath(path, m_owner->currentFillColor());
        if (m_owner->HasBorder()) {
            p.setPen(QPen(m_owner->BorderColor(), 1));
            p.drawPath(path);
        }
        p.setPen(isEnabled() ? m_owner->TextColor() : m_owner->DisabledTextColor());
        p.setFont(font());
        // Centred on a single line over the full widget rectangle; a long caption is not wrapped.
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_owner->Caption());
        if (hasFocus()) {
            p.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
            // The focus ring is a dotted outline 2 pixels inside the shape, with the same radius.
            p.drawRoundedRect(box.adjusted(2, 2, -2, -2), radius, radius);
        }
    }
    void enterEvent(QEnterEvent* event) override {
        QAbstractButton::enterEvent(event);
        // The fill depends on underMouse, so entering and leaving must repaint.
        update();
    }
    void leaveEvent(QEvent* event) override {
        QAbstractButton::leaveEvent(event);
        update();
    }

private:
    DesktopCustomButton* m_owner;
};

DesktopCustomButton::DesktopCustomButton(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : DesktopUIControl(window, name, parent) {
    auto* button = new CustomButtonWidget(this);
    QObject::connect(button, &QAbstractButton::clicked, this, [this] { dispatchEvent([this] { handlePressed(); }); });
    setWidget(button);
}

void DesktopCustomButton::SetCaption(const QString& caption) {
    m_caption = caption;
    Refresh();
}

void DesktopCustomButton::SetButtonColor(const QColor& color) {
    m_buttonColor = color;
    Refresh();
}
void DesktopCustomButton::SetButtonDownColor(const QColor& color) {
    m_downColor = color;
    Refresh();
}
void DesktopCustomButton::SetButtonHoverColor(const QColor& color) {
    m_hoverColor = color;
    Refresh();
}
void DesktopCustomButton::SetHasHoverColor(bool on) {
    m_hasHover = on;
    Refresh();
}
void DesktopCustomButton::SetDisabledButtonColor(const QColor& color) {
    m_disabledColor = color;
    Refresh();
}
void DesktopCustomButton::SetTextColor(const QColor& color) {
    m_textColor = color;
    Refresh();
}
void DesktopCustomButton::SetDisabledTextColor(const QColor& color) {
    m_disabledTextColor = color;
    Refresh();
}
void DesktopCustomButton::SetHasBorder(bool on) {
    m_hasBorder = on;
    Refresh();
}
void DesktopCustomButton::SetBorderColor(const QColor& color) {
    m_borderColor = color;
    Refresh();
}
void DesktopCustomButton::SetArcSize(double size) {
    m_arcSize = size;
    Refresh();
}

void DesktopCustomButton::SetAcceptFocus(bool accept) {
    m_acceptFocus = accept;
    widget()->setFocusPolicy(accept ? Qt::StrongFocus : Qt::NoFocus);
    // An invalid QVariant removes this dynamic property.
    widget()->setProperty("platformNaturalFocus", QVariant());
}

QColor DesktopCustomButton::currentFillColor() const {
    auto* button = static_cast<QAbstractButton*>(widget());
    // The states are checked in order: disabled, then pressed, then hover (only when it is
    // switched on), then the normal colour. For example, a pressed button under the mouse with
    // hover on gets ButtonDownColor. Without a widget, the disabled colour is returned.
    if (!button || !button->isEnabled())
        return m_disabledColor;
    if (button->isDown())
        return m_downColor;
    if (m_hasHover && button->underMouse())
        return m_hoverColor;
    return m_buttonColor;
}

void DesktopCustomButton::Press() {
    if (widget() && widget()->isEnabled())
        static_cast<QAbstractButton*>(widget())->click();
}

void DesktopCustomButton::handlePressed() {
    if (Pressed)
        Pressed();
}

} // namespace platform
