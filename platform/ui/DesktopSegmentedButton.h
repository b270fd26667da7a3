#pragma once

#include "platform/ui/DesktopUIControl.h"
#include "platform/ui/Segment.h"

#include <QList>
#include <QRect>

namespace platform {

// A row of segments, each pressed on its own. Pressed is raised with the segment's index at
// every press of an enabled segment, the same segment several times in a row included.
// Selection style Single keeps the last pressed segment selected, Multiple toggles a segment's
// selection at each press, None selects nothing (the segments act as push buttons).
class DesktopSegmentedButton : public DesktopUIControl {
    Q_OBJECT
public:
    enum class SelectionStyles { Single = 0, Multiple = 1, None = 2 };

    DesktopSegmentedButton(DesktopWindow* window, const QString& name, DesktopUIControl* parent = nullptr);
    ~DesktopSegmentedButton() override;

    // Appends the segment; the button takes ownership.
    void AddSegment(Segment* segment);
    void AddSegmentAt(int index, Segment* segment);
    void RemoveSegmentAt(int index);
    int SegmentCount() const { return int(m_segments.size()); }
    int LastSegmentIndex() const { return SegmentCount() - 1; }
    // OutOfBoundsException outside the segments.
    Segment* SegmentAt(int index) const;
    // Gives every segment an equal share of the button's width.
    void ResizeSegmentsToFit();

    SelectionStyles SelectionStyle() const { return m_style; }
    void SetSelectionStyle(SelectionStyles style);
    // The first selected segment, -1 when none.
    int SelectedSegmentIndex() const;

    // Presses the segment as a click does (nothing when it or the button is disabled).
    void PressSegment(int index);

    std::function<void(int segmentIndex)> Pressed;

    // For tests: where segment index lies in widget().
    QRect segmentRect(int index) const;

protected:
    virtual void handlePressed(int segmentIndex);

private:
    friend class Segment;
    friend class SegmentedWidget;
    void segmentChanged();
    QList<Segment*> m_segments;
    SelectionStyles m_style = SelectionStyles::Single;
};

} // namespace platform
