#pragma once

#include <QPointer>

#include "platform/ui/DesktopSegmentedButton.h"
#include "platform/ui/DesktopToolbarItem.h"
#include "platform/ui/DesktopUIControl.h"

namespace BindKit {

// A bound command of a table connection: nothing, a control (a push button, a whole segmented
// button, any other control), a toolbar item, or one segment of a segmented button (held as
// the button and the segment's position). The connection's state operations tell the kinds
// apart. The reference is weak: a command that has gone since it was bound holds nothing.
class CommandReference {
public:
    enum class Kind { None, Control, ToolbarButton, Segment };

    CommandReference() = default;
    static CommandReference control(platform::DesktopUIControl* control);
    static CommandReference toolbarButton(platform::DesktopToolbarItem* item);
    static CommandReference segment(platform::DesktopSegmentedButton* button, int index);

    Kind kind() const;
    bool isNone() const { return kind() == Kind::None; }
    platform::DesktopUIControl* asControl() const;
    platform::DesktopToolbarItem* asToolbarButton() const;
    platform::DesktopSegmentedButton* segmentedButton() const;
    int segmentIndex() const { return m_kind == Kind::Segment ? m_index : -1; }
    // The segment itself; nullptr when the position lies outside the button's segments.
    platform::Segment* asSegment() const;

    // Enables or disables what the reference holds; nothing for a reference that holds nothing.
    void setEnabled(bool enabled) const;
    bool isEnabled() const;

private:
    Kind m_kind = Kind::None;
    QPointer<QObject> m_object;
    int m_index = -1;
};

} // namespace BindKit
