/*
 * Builds and reads the weak references that a table connection keeps to its bound commands. Each
 * factory records a kind only for a non-null target, so a null target gives a reference of kind
 * None. Because kind() falls back to None once the held object is destroyed, every accessor and
 * both enable operations go through it and act on nothing for a command that has gone. A segment
 * is never held itself: it is found again from its button and position at each use.
 */
#include "binding/connection/CommandReference.h"

#include "platform/ui/Segment.h"

namespace BindKit {

CommandReference CommandReference::control(platform::DesktopUIControl* control) {
    CommandReference reference;
    if (control) {
        reference.m_kind = Kind::Control;
        reference.m_object = control;
    }
    return reference;
}

CommandReference CommandReference::toolbarButton(platform::DesktopToolbarItem* item) {
    CommandReference reference;
    if (item) {
        reference.m_kind = Kind::ToolbarButton;
        reference.m_object = item;
    }
    return reference;
}

CommandReference CommandReference::segment(platform::DesktopSegmentedButton* button, int index) {
    CommandReference reference;
    if (button) {
        reference.m_kind = Kind::Segment;
        reference.m_object = button;
        reference.m_index = index;
    }
    return reference;
}

CommandReference::Kind CommandReference::kind() const {
    // The QPointer clears itself when its object is destroyed, so a reference whose command has
    // gone reports None whatever kind it was made with.
    return m_object ? m_kind : Kind::None;
}

platform::DesktopUIControl* CommandReference::asControl() const {
    return kind() == Kind::Control ? static_cast<platform::DesktopUIControl*>(m_object.data()) : nullptr;
}

platform::DesktopToolbarItem* CommandReference::asToolbarButton() const {
    return kind() == Kind::ToolbarButton ? static_cast<platform::DesktopToolbarItem*>(m_object.data()) : nullptr;
}

platform::DesktopSegmentedButton* CommandReference::segmentedButton() const {
    return kind() == Kind::Segment ? static_cast<platform::DesktopSegmentedButton*>(m_object.data()) : nullptr;
}

platform::Segment* CommandReference::asSegment() const {
    platform::DesktopSegmentedButton* button = segmentedButton();
    // The position is checked against the button's current segment count at each use; for example,
    // index 3 on a button with 3 segments gives nullptr.
    if (!button || m_index < 0 || m_index >= button->SegmentCount())
        return nullptr;
    return button->SegmentAt(m_index);
}

void CommandReference::setEnabled(bool enabled) const {
    switch (kind()) {
    case Kind::None:
        break;
    case Kind::Control:
        // The switch on kind() ensures that the matching accessor returns a live, non-null object
        // in each case.
        asControl()->SetEnabled(enabled);
        break;
    case Kind::ToolbarButton:
        asToolbarButton()->SetEnabled(enabled);
        break;
    case Kind::Segment:
        if (platform::Segment* segment = asSegment())
            segment->SetEnabled(enabled);
        break;
    }
}

bool CommandReference::isEnabled() const {
    switch (kind()) {
    case Kind::None:
        return false;
    case Kind::Control:
        return asControl()->Enabled();
    case Kind::ToolbarButton:
        return asToolbarButton()->Enabled();
    case Kind::Segment:
        if (platform::Segment* segment = asSegment())
            return segment->Enabled();
        return false;
    }
    return false;
}

} // namespace BindKit
