#pragma once

#include "platform/ui/DesktopUIControl.h"

#include <QtGlobal>

namespace platform {

// A date entry of three whole numbers, day, month and year, shown and edited as
// day / month / year. The control keeps the three numbers exactly as they are set: none is
// checked against the calendar or clamped, so 0/0/0 or 31/2/2024 can be held, and setting
// Day, Month and Year one after the other never disturbs the others. DateChanged follows every
// change of one of them, by the user or by assignment.
class DesktopDateControl : public DesktopUIControl {
    Q_OBJECT
public:
    DesktopDateControl(DesktopWindow* window, const QString& name, DesktopUIControl* parent = nullptr);

    qint64 Day() const { return m_day; }
    void SetDay(qint64 day);
    qint64 Month() const { return m_month; }
    void SetMonth(qint64 month);
    qint64 Year() const { return m_year; }
    void SetYear(qint64 year);

    std::function<void()> DateChanged;

    // For tests: the editors of the day, month and year (0, 1, 2).
    QWidget* partWidget(int part) const;
    // As a tab stop the control gives the Tab key to its day, month and year in turn. Within it,
    // tab stop or not, Tab goes day, month, year and then on to the window's next stop, Shift+Tab
    // back, and a click into a part selects its number, so that what is typed replaces it.
    QList<QWidget*> tabWidgets() const override;

protected:
    virtual void handleDateChanged();

private:
    void setPart(int part, qint64 value);
    void partEdited(int part);
    qint64 m_day = 0, m_month = 0, m_year = 0;
    QWidget* m_parts[3] = {nullptr, nullptr, nullptr};
};

} // namespace platform
