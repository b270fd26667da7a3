#pragma once

namespace platform {
class DesktopUIControl;
class DesktopToolbarButton;
class DesktopSegmentedButton;
} // namespace platform

namespace BindKit {

// A bound command of a table connection: nothing, a control (a push button, a whole segmented
// button, any other control), a toolbar button, or one segment of a segmented button (held
// as the button and the segment's position). The connection's state operations tell the
// kinds apart.
class CommandReference {
public:
    enum class Kind { None, Control, ToolbarButton, Segment };

    CommandReference() = default;
    static CommandReference control(platform::DesktopUIControl* control);
    static CommandReference toolbarButton(platform::DesktopToolbarButton* button);
    static CommandReference segment(platform::DesktopSegmentedButton* button, int index);

    Kind kind() const { return m_kind; }
    bool isNone() const { return m_kind == Kind::None; }
    platform::DesktopUIControl* asControl() const { return m_kind == Kind::Control ? m_control : nullptr; }
    platform::DesktopToolbarButton* asToolbarButton() const {
        return m_kind == Kind::ToolbarButton ? m_toolbarButton : nullptr;
    }
    platform::DesktopSegmentedButton* segmentedButton() const {
        return m_kind == Kind::Segment ? m_segmented : nullptr;
    }
    int segmentIndex() const { return m_kind == Kind::Segment ? m_index : -1; }

    // Enables or disables what the reference holds; a segment outside its button's segments
    // and a reference that holds nothing are passed over.
    void setEnabled(bool enabled) const;
    bool isEnabled() const;

private:
    Kind m_kind = Kind::None;
    platform::DesktopUIControl* m_control = nullptr;
    platform::DesktopToolbarButton* m_toolbarButton = nullptr;
    platform::DesktopSegmentedButton* m_segmented = nullptr;
    int m_index = -1;
};

} // namespace BindKit
