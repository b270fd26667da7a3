/*
 * Wraps a plain-text QLabel that never takes the focus; text, wrapping and selectability live on
 * the QLabel itself, and only the alignment is also kept in m_alignment. Setters that change how
 * wide the text is call applyGeometry, which takes the label's place from shownGeometry, and a
 * font change caught by the event filter does the same, so a one-line label can widen to show its
 * whole text. Wrapping decides the vertical alignment, so SetMultiline reapplies the stored
 * alignment.
 */
#include "platform/ui/DesktopLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

namespace platform {

DesktopLabel::DesktopLabel(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : DesktopUIControl(window, name, parent) {
    auto* label = new QLabel();
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::NoFocus);
    setWidget(label);
    SetTextAlignment(TextAlignments::Default);
}

QString DesktopLabel::Text() const {
    return static_cast<QLabel*>(widget())->text();
}
void DesktopLabel::SetText(const QString& text) {
    static_cast<QLabel*>(widget())->setText(text);
    applyGeometry();
}

void DesktopLabel::SetTextAlignment(TextAlignments alignment) {
    m_alignment = alignment;
    auto* label = static_cast<QLabel*>(widget());
    // Wrapped text starts at the top and one-line text is centred vertically; only the horizontal
    // part comes from the stored alignment.
    label->setAlignment(horizontalAlignment(alignment) | (label->wordWrap() ? Qt::AlignTop : Qt::AlignVCenter));
    applyGeometry();
}

bool DesktopLabel::Multiline() const {
    return static_cast<QLabel*>(widget())->wordWrap();
}

void DesktopLabel::SetMultiline(bool multiline) {
    static_cast<QLabel*>(widget())->setWordWrap(multiline);
    // Reapplied so the vertical part of the alignment follows the new wrapping.
    SetTextAlignment(m_alignment);
}

QRect DesktopLabel::shownGeometry(const QRect& bounds) const {
    const auto* label = static_cast<const QLabel*>(widget());
    if (!label || label->wordWrap() || label->text().isEmpty())
        return bounds;
    // Measured from the font rather than the label's size hint, which a font change reaches
    // only after the label's own handling of it.
    const QFontMetrics metrics = label->fontMetrics();
    // The larger of the advance and the inked width is kept, so the text is not cut off by
    // whichever of the two is wider.
    const int textWidth = qMax(metrics.horizontalAdvance(label->text()), metrics.boundingRect(label->text()).width());
    const int needed = textWidth + 2 * (label->margin() + label->frameWidth()) + qMax(0, label->indent());
    // Example: bounds 100 wide and 130 needed give missing 30; a centred label grows 15 to the
    // left and 15 to the right, and an odd 31 gives 15 left and 16 right.
    const int missing = needed - bounds.width();
    if (missing <= 0)
        return bounds;
    const Qt::Alignment horizontal = label->alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignRight)
        return bounds.adjusted(-missing, 0, 0, 0);
    if (horizontal & Qt::AlignHCenter)
        return bounds.adjusted(-missing / 2, 0, missing - missing / 2, 0);
    return bounds.adjusted(0, 0, missing, 0);
}

bool DesktopLabel::eventFilter(QObject* watched, QEvent* event) {
    // The needed width depends on the font, so the geometry is worked out again before the base
    // class handles the event.
    if (watched == widget() && event->type() == QEvent::FontChange)
        applyGeometry();
    return DesktopUIControl::eventFilter(watched, event);
}

bool DesktopLabel::Selectable() const {
    return static_cast<QLabel*>(widget())->textInteractionFlags() & Qt::TextSelectableByMouse;
}

void DesktopLabel::SetSelectable(bool selectable) {
    static_cast<QLabel*>(widget())->setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse
                                                                       : Qt::NoTextInteraction);
}

} // namespace platform
