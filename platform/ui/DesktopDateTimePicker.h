#pragma once

#include "platform/ui/DesktopUIControl.h"

#include <QDateTime>
#include <QRect>
#include <QStringList>

namespace platform {

// A date and time chooser. With GraphicalDisplay (the default) it shows a compact month calendar
// in the left third of its rectangle and an analogue clock over a time field in the right third;
// the middle third is left free for what the window places there (a logo) and covers none of
// them. Otherwise it is a compact field with a calendar pop-up. DateChanged follows every change
// of SelectedDate, by the user or by assignment. Controls made with the picker as their parent lie
// over it.
class DesktopDateTimePicker : public DesktopUIControl {
    Q_OBJECT
public:
    enum class DisplayModes { DateAndTime = 0, DateOnly = 1, TimeOnly = 2 };

    DesktopDateTimePicker(DesktopWindow* window, const QString& name, DesktopUIControl* parent = nullptr);
    ~DesktopDateTimePicker() override;

    QDateTime SelectedDate() const { return m_value; }
    // Shows the value: the calendar turns to its month with its day chosen, also when the value
    // is the one held already.
    void SetSelectedDate(const QDateTime& value);
    DisplayModes DisplayMode() const { return m_mode; }
    void SetDisplayMode(DisplayModes mode);
    bool GraphicalDisplay() const { return m_graphical; }
    void SetGraphicalDisplay(bool graphical);
    bool DisplaySeconds() const { return m_seconds; }
    void SetDisplaySeconds(bool show);
    // True: a 24-hour clock; false: hours with AM/PM.
    void SetTwentyFourHourClock(bool on);

    std::function<void(const QDateTime& value)> DateChanged;

    // For tests: the inner widgets (the calendar and the clock are null without graphical display),
    // the cell of a day of the month the calendar shows, relative to widget() (empty for a day
    // not shown), the first day of that month, and the calendar's weekday headers, Monday first
    // (empty without graphical display).
    QWidget* calendarWidget() const;
    QWidget* timeWidget() const;
    QWidget* clockWidget() const;
    QRect dayRect(const QDate& date) const;
    QDate shownMonth() const;
    QStringList weekdayHeaders() const;

    QWidget* childContainer() const override;
    QList<QWidget*> tabWidgets() const override;

protected:
    virtual void handleDateChanged(const QDateTime& value);

private:
    void rebuild();
    void layoutParts();
    void showValue();
    void userChanged();
    QDateTime m_value;
    DisplayModes m_mode = DisplayModes::DateAndTime;
    bool m_graphical = true;
    bool m_seconds = false;
    bool m_twentyFour = true;
    int m_quiet = 0;
    struct Parts;
    Parts* m_parts;
};

} // namespace platform
