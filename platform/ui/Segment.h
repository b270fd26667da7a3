#pragma once

#include "platform/graphics/Picture.h"

#include <QObject>
#include <QString>

namespace platform {

class DesktopSegmentedButton;

// One segment of a segmented button. Made on its own and handed to AddSegment, which takes
// ownership; a change of a property shows at once on the button.
class Segment : public QObject {
    Q_OBJECT
public:
    explicit Segment(const QString& caption = QString());

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    Picture Icon() const { return m_icon; }
    void SetIcon(const Picture& icon);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool Selected() const { return m_selected; }
    void SetSelected(bool selected);
    QString Tooltip() const { return m_tooltip; }
    void SetTooltip(const QString& text);
    // The segment's width in pixels (0: a share of the button's width).
    int Width() const { return m_width; }
    void SetWidth(int width);

    DesktopSegmentedButton* Button() const { return m_button; }

private:
    friend class DesktopSegmentedButton;
    void changed();
    QString m_caption;
    Picture m_icon;
    bool m_enabled = true;
    bool m_selected = false;
    QString m_tooltip;
    int m_width = 0;
    DesktopSegmentedButton* m_button = nullptr;
};

} // namespace platform
