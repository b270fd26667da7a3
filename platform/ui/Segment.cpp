/*
 * Keeps a segment's properties and tells the owning button through changed() after each change. A
 * segment not yet on a button keeps the value silently. Caption, enabled, selected and tooltip
 * setters stop early on an equal value; icon and width always notify.
 */
#include "platform/ui/Segment.h"

#include "platform/ui/DesktopSegmentedButton.h"

namespace platform {

Segment::Segment(const QString& caption) : m_caption(caption) {}

// A setter that changes nothing repaints nothing.
void Segment::changed() {
    if (m_button)
        m_button->segmentChanged();
}

void Segment::SetCaption(const QString& caption) {
    if (m_caption == caption)
        return;
    m_caption = caption;
    changed();
}
void Segment::SetIcon(const Picture& icon) {
    m_icon = icon;
    changed();
}
void Segment::SetEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    changed();
}
void Segment::SetSelected(bool selected) {
    if (m_selected == selected)
        return;
    m_selected = selected;
    changed();
}
void Segment::SetTooltip(const QString& text) {
    if (m_tooltip == text)
        return;
    m_tooltip = text;
    changed();
}
void Segment::SetWidth(int width) {
    // A negative width becomes 0, the button's share: -5 gives 0.
    m_width = qMax(0, width);
    changed();
}

} // namespace platform
