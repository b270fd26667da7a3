#pragma once

#include "platform/graphics/Picture.h"
#include "platform/ui/DesktopUIControl.h"

namespace platform {

// A button with its own background colour, caption alignment and optional icon.
class DesktopBevelButton : public DesktopUIControl {
    Q_OBJECT
public:
    enum class CaptionAlignments { Left = 1, Center = 3, Right = 2 };

    DesktopBevelButton(DesktopWindow* window, const QString& name, DesktopUIControl* parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString& caption);
    CaptionAlignments CaptionAlignment() const { return m_alignment; }
    void SetCaptionAlignment(CaptionAlignments alignment);
    Picture Icon() const { return m_icon; }
    void SetIcon(const Picture& icon);
    // An invalid colour switches the own background colour off.
    void SetBackgroundColor(const QColor& color) override;
    void SetTextColor(const QColor& color) override;
    // Whether the button may take the keyboard focus at all (when clicked).
    void SetAllowFocus(bool allow);

    void Press();

    std::function<void()> Pressed;

protected:
    virtual void handlePressed();

private:
    void restyle();
    CaptionAlignments m_alignment = CaptionAlignments::Center;
    Picture m_icon;
    QColor m_background;
    QColor m_text;
};

} // namespace platform
