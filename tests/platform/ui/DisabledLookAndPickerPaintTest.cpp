// Controls that take no input look it, in the window's colours, whatever colours they were given;
// and the date picker repaints only what a new value changes.
#include "UiFixture.h"

#include "platform/ui/DesktopDateTimePicker.h"
#include "platform/ui/DesktopTextArea.h"
#include "platform/ui/DesktopTextField.h"

#include <QPaintEvent>

using namespace platform;

namespace {

QColor backgroundOf(QWidget* widget) {
    QWidget* surface = widget;
    if (auto* area = widget->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport")))
        surface = area;
    // A text area paints its background on the scroll-area viewport, so that widget is sampled
    // when present. The pixel is taken 4 px inside the right edge on the middle row, away from the
    // typed "x".
    return surface->grab().toImage().pixelColor(surface->width() - 4, surface->height() / 2);
}

// Records the regions a widget is asked to paint.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    QList<QRegion> regions;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            regions << static_cast<QPaintEvent*>(event)->region();
        // Returning false lets each paint event still reach the widget; the filter only records
        // its region.
        return false;
    }
};

} // namespace

TEST_F(UiTest, DisabledAndReadOnlyTextControlsShowTheWindowsColours) {
    const QPalette standard = QApplication::palette();
    const QColor disabledBase = standard.color(QPalette::Disabled, QPalette::Base);
    // If the disabled base were white, the editable case and the other cases would be
    // indistinguishable.
    ASSERT_NE(disabledBase, QColor(Qt::white));
    struct Case {
        const char* state;
        bool enabled, readOnly;
        QColor background;
    };
    const Case cases[] = {
        {"editable", true, false, QColor(Qt::white)},
        {"disabled", false, false, disabledBase},
        {"read-only", true, true, disabledBase},
        {"disabled and read-only", false, true, disabledBase},
    };
    auto* field = new DesktopTextField(window, QStringLiteral("field"));
    field->SetBounds(10, 10, 120, 22);
    auto* area = new DesktopTextArea(window, QStringLiteral("area"));
    area->SetBounds(10, 40, 200, 80);
    show();
    for (DesktopTextControl* control :
         {static_cast<DesktopTextControl*>(field), static_cast<DesktopTextControl*>(area)}) {
        // White and black are given explicitly, so any other background that appears must come
        // from the disabled or read-only look, not from defaults.
        control->SetBackgroundColor(QColor(Qt::white));
        control->SetTextColor(QColor(Qt::black));
        control->SetText(QStringLiteral("x"));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(control->Name().toStdString()) + ", " + c.state);
            control->SetEnabled(c.enabled);
            control->SetReadOnly(c.readOnly);
            // Only the editable case keeps the control's own white; a read-only control shows the
            // disabled base even while it is enabled.
            EXPECT_EQ(backgroundOf(control->widget()), c.background);
            const QPalette palette = control->widget()->palette();
            // Disabled text is the window's; enabled text is the control's own black.
            EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text),
                      window->contentWidget()->palette().color(QPalette::Disabled, QPalette::Text));
            EXPECT_EQ(palette.color(QPalette::Active, QPalette::Text), QColor(Qt::black));
        }
    }
}

TEST_F(UiTest, DateTimePickerRepaintsOnlyWhatANewValueChanges) {
    auto* picker = new DesktopDateTimePicker(window, QStringLiteral("dtpDate"));
    picker->SetBounds(10, 10, 348, 191);
    picker->SetSelectedDate(QDateTime(QDate(2026, 12, 10), QTime(8, 15)));
    show();
    QWidget* calendar = picker->calendarWidget();
    QWidget* clock = picker->clockWidget();
    PaintRecorder calendarPaints(calendar), clockPaints(clock);
    auto settle = [] {
        QCoreApplication::processEvents();
        // The event loop is run twice, so that updates posted while the first pass runs are also
        // handled before the regions are checked.
        QCoreApplication::processEvents();
    };
    settle();
    // The recorded paints are cleared after setup, so only repaints caused by the later value
    // changes are counted.
    calendarPaints.regions.clear();
    clockPaints.regions.clear();

    // Another time on the same day: the clock repaints, the calendar does not.
    picker->SetSelectedDate(QDateTime(QDate(2026, 12, 10), QTime(17, 40)));
    settle();
    EXPECT_TRUE(calendarPaints.regions.isEmpty());
    EXPECT_FALSE(clockPaints.regions.isEmpty());

    // Another day of the same month: only the two days' cells.
    clockPaints.regions.clear();
    picker->SetSelectedDate(QDateTime(QDate(2026, 12, 24), QTime(17, 40)));
    settle();
    ASSERT_FALSE(calendarPaints.regions.isEmpty());
    QRegion painted;
    for (const QRegion& region : calendarPaints.regions)
        painted += region;
    // Each day rect is moved into the calendar's own coordinates and grown by 1 px on every side;
    // for example, a 30×20 cell becomes 32×22.
    const QRegion cells =
        QRegion(picker->dayRect(QDate(2026, 12, 10)).translated(-calendar->pos()).adjusted(-1, -1, 1, 1)) +
        QRegion(picker->dayRect(QDate(2026, 12, 24)).translated(-calendar->pos()).adjusted(-1, -1, 1, 1));
    // Nothing may be left after removing the two cells: every painted pixel must lie within the
    // old day's cell or the new day's cell.
    EXPECT_TRUE((painted - cells).isEmpty());
    // The time stays 17:40, so changing only the day must not repaint the clock.
    EXPECT_TRUE(clockPaints.regions.isEmpty());
}
