#pragma once

#include "platform/ui/DesktopUIControl.h"
#include "platform/ui/TextAlignments.h"

namespace platform {

// A text label. Not a tab stop and never takes the keyboard focus.
class DesktopLabel : public DesktopUIControl {
    Q_OBJECT
public:
    using TextAlignments = platform::TextAlignments;

    DesktopLabel(DesktopWindow* window, const QString& name, DesktopUIControl* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    TextAlignments TextAlignment() const { return m_alignment; }
    void SetTextAlignment(TextAlignments alignment);
    // Multi-line labels wrap their text at the label's width.
    bool Multiline() const;
    void SetMultiline(bool multiline);
    bool Selectable() const;
    void SetSelectable(bool selectable);

protected:
    // A one-line text wider than the label's bounds (a desktop font larger than the one the
    // window was laid out with) is shown whole: the label grows away from the side its text is
    // aligned to, a right-aligned label to the left.
    QRect shownGeometry(const QRect& bounds) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TextAlignments m_alignment = TextAlignments::Default;
};

} // namespace platform
