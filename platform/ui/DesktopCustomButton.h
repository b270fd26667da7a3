#pragma once

#include "platform/ui/DesktopUIControl.h"

namespace platform {

// A push button drawn by the platform in its own colours: a rounded rectangle filled with
// ButtonColor (ButtonDownColor while pressed, HoverColor under the mouse when switched on,
// DisabledButtonColor when disabled) and the caption centred in TextColor (DisabledTextColor
// when disabled), in the control's font.
class DesktopCustomButton : public DesktopUIControl {
    Q_OBJECT
public:
    DesktopCustomButton(DesktopWindow* window, const QString& name, DesktopUIControl* parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);

    QColor ButtonColor() const { return m_buttonColor; }
    void SetButtonColor(const QColor& color);
    QColor ButtonDownColor() const { return m_downColor; }
    void SetButtonDownColor(const QColor& color);
    QColor ButtonHoverColor() const { return m_hoverColor; }
    void SetButtonHoverColor(const QColor& color);
    bool HasHoverColor() const { return m_hasHover; }
    void SetHasHoverColor(bool on);
    QColor DisabledButtonColor() const { return m_disabledColor; }
    void SetDisabledButtonColor(const QColor& color);
    QColor TextColor() const { return m_textColor; }
    void SetTextColor(const QColor& color) override;
    QColor DisabledTextColor() const { return m_disabledTextColor; }
    void SetDisabledTextColor(const QColor& color);
    bool HasBorder() const { return m_hasBorder; }
    void SetHasBorder(bool on);
    QColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(const QColor& color);
    // Corner rounding: the diameter of the corner arcs in pixels.
    double ArcSize() const { return m_arcSize; }
    void SetArcSize(double size);
    // Whether the button takes the keyboard focus when clicked or tabbed to.
    bool AcceptFocus() const { return m_acceptFocus; }
    void SetAcceptFocus(bool accept);

    // The colour the button is filled with in its present state (for tests).
    QColor currentFillColor() const;

    void Press();

    std::function<void()> Pressed;

protected:
    virtual void handlePressed();

private:
    friend class CustomButtonWidget;
    QString m_caption;
    QColor m_buttonColor{0xF2, 0x6B, 0x3A};
    QColor m_downColor{0xF6, 0x89, 0x62};
    QColor m_hoverColor{0xF8, 0x5C, 0x24};
    bool m_hasHover = false;
    QColor m_disabledColor{0xB0, 0xB0, 0xB0};
    QColor m_textColor{0xFF, 0xFF, 0xFF};
    QColor m_disabledTextColor{0xE0, 0xE0, 0xE0};
    bool m_hasBorder = false;
    QColor m_borderColor{0, 0, 0};
    double m_arcSize = 8.0;
    bool m_acceptFocus = false;
};

} // namespace platform
