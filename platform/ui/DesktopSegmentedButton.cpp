/*
 * Draws a row of segments as one rounded frame, and turns mouse clicks and calls into presses that
 * update the selection and raise Pressed. SegmentedWidget paints and hit-tests by asking its owner
 * for segmentRect and for the segments' state. It reports a click through PressSegment, so a click
 * and a call from code take the same path. DesktopSegmentedButton owns the Segment objects and
 * sets their back pointer when adding and clears it when removing. Each change of a segment or of
 * the selection ends in segmentChanged, which only schedules a repaint.
 */
#include "platform/ui/DesktopSegmentedButton.h"

#include "platform/core/EventDispatch.h"
#include "platform/core/RuntimeException.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QWidget>

namespace platform {

// Draws the segments side by side and turns clicks into presses of the segment under the mouse.
class SegmentedWidget : public QWidget {
public:
    // The widget takes no keyboard focus, so segments are pressed only by the mouse or by
    // PressSegment.
    explicit SegmentedWidget(DesktopSegmentedButton* owner) : m_owner(owner) {
        setFocusPolicy(Qt::NoFocus);
        setMouseTracking(true);
    }

    // The segment under a left press that has not been released yet, or -1. It is painted with the
    // mid colour instead of its selected colour.
    int pressedIndex = -1;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPalette pal = palette();
        // The half-pixel inset puts the one-pixel antialiased outline on pixel centres, so it
        // draws sharp inside the widget.
        const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath frame;
        frame.addRoundedRect(outer, 4, 4);
        p.fillPath(frame, pal.button());
        for (int i = 0; i < m_owner->SegmentCount(); ++i) {
            const Segment* segment = m_owner->m_segments[i];
            const QRect r = m_owner->segmentRect(i);
            const bool enabled = isEnabled() && segment->Enabled();
            p.save();
            // Clipping to the rounded frame keeps a segment's square fill out of the frame's
            // corners.
            p.setClipPath(frame);
            if (i == pressedIndex && enabled)
                p.fillRect(r, pal.mid());
            else if (segment->Selected())
                p.fillRect(r, pal.highlight());
            p.restore();
            // A divider is drawn at the left edge of every segment except the first.
            if (i > 0) {
                p.setPen(pal.color(QPalette::Mid));
                p.drawLine(QPointF(r.left() + 0.5, r.top() + 3), QPointF(r.left() + 0.5, r.bottom() - 3));
            }
            QRect content = r.adjusted(4, 0, -4, 0);
            if (!segment->Icon().IsNil()) {
                const QImage icon = segment->Icon().toImage();
                // The icon is a square no taller than the segment less 6 pixels. For a
                // 24-pixel-high segment and a 32×16 icon, side = min(18, 32) = 18.
                const int side = qMin(r.height() - 6, qMax(icon.width(), icon.height()));
                QRect iconRect(0, 0, side, side);
                const bool withText = !segment->Caption().isEmpty();
                iconRect.moveCenter(withText ? QPoint(content.left() + side / 2, r.center().y()) : r.center());
                p.setOpacity(enabled ? 1.0 : 0.4);
                p.drawImage(iconRect, icon);
                p.setOpacity(1.0);
                // When there is a caption, the text is laid out to the right of the icon with a
                // 4-pixel gap. Otherwise the icon sits in the segment's centre.
                if (withText)
                    content.setLeft(iconRect.right() + 4);
            }
            // A pressed segment is filled with the mid colour and not the highlight, so it keeps
            // the normal button text colour even when it is selected.
            QColor text =
                segment->Selected() && i != pressedIndex ? pal.highlightedText().color() : pal.buttonText().color();
            if (!enabled)
                text = pal.color(QPalette::Disabled, QPalette::ButtonText);
            p.setPen(text);
            p.setFont(font());
            p.drawText(content, Qt::AlignCenter | Qt::TextSingleLine, segment->Caption());
        }
        // The outline is drawn last so it lies over the fills of the segments at the edges.
        p.setPen(pal.color(QPalette::Mid));
        p.setBrush(Qt::NoBrush);
        p.drawPath(frame);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton)
            return;
        pressedIndex = indexAt(event->position().toPoint());
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton)
            return;
        const int pressed = pressedIndex;
        pressedIndex = -1;
        update();
        // A press counts only when the button is released over the segment where it went down.
        // Pressing on 1 and releasing on 2 presses nothing. pressedIndex is already cleared, so
        // the next paint no longer shows the pressed look.
        if (pressed >= 0 && pressed == indexAt(event->position().toPoint()))
            m_owner->PressSegment(pressed);
    }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const int index = indexAt(help->pos());
            // A segment's own tooltip wins. Outside every segment, or over a segment without one,
            // the widget's tooltip is shown, and an empty result hides any tooltip that is
            // showing.
            const QString tip = index >= 0 && !m_owner->m_segments[index]->Tooltip().isEmpty()
                                    ? m_owner->m_segments[index]->Tooltip()
                                    : toolTip();
            if (tip.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), tip, this);
            return true;
        }
        return QWidget::event(event);
    }

private:
    // Returns the first segment whose rectangle contains the point, and -1 for a point outside all
    // of them.
    int indexAt(const QPoint& pos) const {
        for (int i = 0; i < m_owner->SegmentCount(); ++i)
            if (m_owner->segmentRect(i).contains(pos))
                return i;
        return -1;
    }
    DesktopSegmentedButton* m_owner;
};

DesktopSegmentedButton::DesktopSegmentedButton(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : DesktopUIControl(window, name, parent) {
    setWidget(new SegmentedWidget(this));
}

// Clears each segment's back pointer, so none refers to a button that is being destroyed.
DesktopSegmentedButton::~DesktopSegmentedButton() {
    for (Segment* segment : std::as_const(m_segments))
        segment->m_button = nullptr;
}

void DesktopSegmentedButton::AddSegment(Segment* segment) {
    AddSegmentAt(SegmentCount(), segment);
}

void DesktopSegmentedButton::AddSegmentAt(int index, Segment* segment) {
    if (!segment)
        throw NilObjectException(QStringLiteral("The segment is nil."));
    segment->setParent(this);
    segment->m_button = this;
    // The index is clamped, so -5 inserts at the front and any index past the end appends.
    m_segments.insert(qBound(0, index, SegmentCount()), segment);
    segmentChanged();
}

void DesktopSegmentedButton::RemoveSegmentAt(int index) {
    // SegmentAt throws for a bad index before anything is removed. The back pointer is cleared
    // before the segment is deleted.
    Segment* segment = SegmentAt(index);
    m_segments.removeAt(index);
    segment->m_button = nullptr;
    delete segment;
    segmentChanged();
}

Segment* DesktopSegmentedButton::SegmentAt(int index) const {
    if (index < 0 || index >= SegmentCount())
        throw OutOfBoundsException(QStringLiteral("Segment index %1 is out of bounds.").arg(index));
    return m_segments[index];
}

void DesktopSegmentedButton::ResizeSegmentsToFit() {
    const int count = SegmentCount();
    if (count == 0)
        return;
    // Integer division: a width of 100 over 3 segments gives each 33. This fixed width then
    // overrides the shared width in segmentRect.
    const int share = Width() / count;
    for (Segment* segment : std::as_const(m_segments))
        segment->m_width = share;
    segmentChanged();
}

void DesktopSegmentedButton::SetSelectionStyle(SelectionStyles style) {
    m_style = style;
    // With style None no segment may stay selected, so existing selections are cleared.
    if (style == SelectionStyles::None)
        for (Segment* segment : std::as_const(m_segments))
            segment->m_selected = false;
    segmentChanged();
}

int DesktopSegmentedButton::SelectedSegmentIndex() const {
    for (int i = 0; i < SegmentCount(); ++i)
        if (m_segments[i]->Selected())
            return i;
    return -1;
}

QRect DesktopSegmentedButton::segmentRect(int index) const {
    // Segments with their own width take it; the others share what is left, and the last
    // one reaches the right edge.
    const int total = widget() ? widget()->width() : Width();
    const int height = widget() ? widget()->height() : Height();
    const int count = SegmentCount();
    if (index < 0 || index >= count)
        return {};
    // Example: total 200 and widths 50, 0, 0 give fixed 50, flexible 2 and share 75. Segment 2
    // starts at 50 + 75 = 125 and is 75 wide. A negative remainder is clamped to a share of 0.
    int fixed = 0;
    int flexible = 0;
    for (const Segment* segment : m_segments) {
        if (segment->Width() > 0)
            fixed += segment->Width();
        else
            ++flexible;
    }
    const int share = flexible > 0 ? qMax(0, total - fixed) / flexible : 0;
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += m_segments[i]->Width() > 0 ? m_segments[i]->Width() : share;
    int w = m_segments[index]->Width() > 0 ? m_segments[index]->Width() : share;
    // Only when every segment has a fixed width is the last one cut at the right edge. Widths of
    // 120 and 120 in 200 pixels make the last one 80 wide.
    if (index == count - 1 && flexible == 0 && x + w > total)
        w = qMax(0, total - x);
    return QRect(x, 0, w, height);
}

void DesktopSegmentedButton::PressSegment(int index) {
    if (index < 0 || index >= SegmentCount() || !Enabled() || !widget() || !widget()->isEnabled())
        return;
    Segment* segment = m_segments[index];
    if (!segment->Enabled())
        return;
    // Single makes the pressed segment the only selected one, Multiple flips its state, and None
    // changes nothing. Pressed is raised in all three styles, including when the segment was
    // already selected.
    if (m_style == SelectionStyles::Single) {
        for (Segment* other : std::as_const(m_segments))
            other->m_selected = other == segment;
    } else if (m_style == SelectionStyles::Multiple) {
        segment->m_selected = !segment->m_selected;
    }
    segmentChanged();
    dispatchEvent([&] { handlePressed(index); });
}

void DesktopSegmentedButton::segmentChanged() {
    if (widget())
        widget()->update();
}

void DesktopSegmentedButton::handlePressed(int segmentIndex) {
    if (Pressed)
        Pressed(segmentIndex);
}

} // namespace platform
