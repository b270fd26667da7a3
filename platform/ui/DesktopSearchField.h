#pragma once

#include "platform/ui/DesktopUIControl.h"

namespace platform {

// A search box: a single-line text with a hint and a clear button. KeyDown (see
// DesktopUIControl) sees each typed key before it reaches the text; true keeps it out.
// TextChanged follows every change of the text (typing, clearing, assignment); Pressed is
// raised when the user presses Return or Enter in it.
class DesktopSearchField : public DesktopUIControl {
    Q_OBJECT
public:
    DesktopSearchField(DesktopWindow* window, const QString& name, DesktopUIControl* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    QString Hint() const;
    void SetHint(const QString& hint);

    std::function<void()> TextChanged;
    std::function<void()> Pressed;

protected:
    virtual void handleTextChanged();
    virtual void handlePressed();
};

} // namespace platform
