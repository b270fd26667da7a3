#include "platform/ui/DesktopDateTimePicker.h"

#include "platform/core/Clock.h"
#include "platform/core/EventDispatch.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QPointer>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace platform {

struct DesktopDateTimePicker::Parts {
    QPointer<QCalendarWidget> calendar; // graphical display
    QPointer<QTimeEdit> time;           // graphical display
    QPointer<QDateTimeEdit> compact;    // without graphical display
};

DesktopDateTimePicker::DesktopDateTimePicker(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : DesktopUIControl(window, name, parent), m_parts(new Parts) {
    QDateTime now = Clock::Now();
    m_value = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    auto* box = new QWidget();
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    setWidget(box);
    rebuild();
}

QWidget* DesktopDateTimePicker::childContainer() const {
    return widget();
}
QWidget* DesktopDateTimePicker::calendarWidget() const {
    return m_parts->calendar;
}
QWidget* DesktopDateTimePicker::timeWidget() const {
    return m_parts->time ? static_cast<QWidget*>(m_parts->time) : static_cast<QWidget*>(m_parts->compact);
}

void DesktopDateTimePicker::rebuild() {
    QWidget* box = widget();
    auto* layout = static_cast<QVBoxLayout*>(box->layout());
    delete m_parts->calendar.data();
    delete m_parts->time.data();
    delete m_parts->compact.data();
    ++m_quiet;
    const QString timeFormat = QString(m_twentyFour ? QStringLiteral("HH:mm") : QStringLiteral("h:mm")) +
                               (m_seconds ? QStringLiteral(":ss") : QString()) +
                               (m_twentyFour ? QString() : QStringLiteral(" AP"));
    if (m_graphical) {
        auto* calendar = new QCalendarWidget(box);
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendar->setGridVisible(false);
        auto* time = new QTimeEdit(box);
        time->setDisplayFormat(timeFormat);
        layout->addWidget(calendar, 1);
        layout->addWidget(time, 0);
        calendar->setVisible(m_mode != DisplayModes::TimeOnly);
        time->setVisible(m_mode != DisplayModes::DateOnly);
        QObject::connect(calendar, &QCalendarWidget::selectionChanged, this, [this] { userChanged(); });
        QObject::connect(time, &QTimeEdit::timeChanged, this, [this] { userChanged(); });
        m_parts->calendar = calendar;
        m_parts->time = time;
        box->setFocusProxy(m_mode == DisplayModes::TimeOnly ? static_cast<QWidget*>(time) : calendar);
        watchInput(calendar);
        watchInput(time);
    } else {
        auto* compact = new QDateTimeEdit(box);
        compact->setCalendarPopup(m_mode != DisplayModes::TimeOnly);
        QString format;
        if (m_mode != DisplayModes::TimeOnly)
            format = QStringLiteral("yyyy-MM-dd");
        if (m_mode != DisplayModes::DateOnly)
            format += (format.isEmpty() ? QString() : QStringLiteral(" ")) + timeFormat;
        compact->setDisplayFormat(format);
        layout->addWidget(compact);
        QObject::connect(compact, &QDateTimeEdit::dateTimeChanged, this, [this] { userChanged(); });
        m_parts->compact = compact;
        box->setFocusProxy(compact);
        watchInput(compact);
    }
    // Controls placed inside the picker (an overlay, a picture) stay on top of its parts.
    if (m_parts->calendar) {
        m_parts->time->lower();
        m_parts->calendar->lower();
    }
    if (m_parts->compact)
        m_parts->compact->lower();
    box->setProperty("platformNaturalFocus", QVariant());
    --m_quiet;
    showValue();
}

void DesktopDateTimePicker::showValue() {
    ++m_quiet;
    if (m_parts->calendar) {
        m_parts->calendar->setSelectedDate(m_value.date());
        m_parts->time->setTime(m_value.time());
    }
    if (m_parts->compact)
        m_parts->compact->setDateTime(m_value);
    --m_quiet;
}

void DesktopDateTimePicker::userChanged() {
    if (m_quiet)
        return;
    QDateTime value;
    if (m_parts->calendar) {
        const QTime shown = m_parts->time->time();
        // The seconds are kept when the clock does not show them.
        const int seconds = m_seconds ? shown.second() : m_value.time().second();
        value = QDateTime(m_parts->calendar->selectedDate(), QTime(shown.hour(), shown.minute(), seconds));
    } else if (m_parts->compact) {
        const QDateTime shown = m_parts->compact->dateTime();
        const int seconds = m_seconds ? shown.time().second() : m_value.time().second();
        value = QDateTime(shown.date(), QTime(shown.time().hour(), shown.time().minute(), seconds));
    }
    if (!value.isValid() || value == m_value)
        return;
    m_value = value;
    dispatchEvent([&] { handleDateChanged(m_value); });
}

void DesktopDateTimePicker::SetSelectedDate(const QDateTime& value) {
    if (value == m_value)
        return;
    m_value = value;
    showValue();
    dispatchEvent([&] { handleDateChanged(m_value); });
}

void DesktopDateTimePicker::SetDisplayMode(DisplayModes mode) {
    m_mode = mode;
    rebuild();
}

void DesktopDateTimePicker::SetGraphicalDisplay(bool graphical) {
    m_graphical = graphical;
    rebuild();
}

void DesktopDateTimePicker::SetDisplaySeconds(bool show) {
    m_seconds = show;
    rebuild();
}

void DesktopDateTimePicker::SetTwentyFourHourClock(bool on) {
    m_twentyFour = on;
    rebuild();
}

void DesktopDateTimePicker::handleDateChanged(const QDateTime& value) {
    if (DateChanged)
        DateChanged(value);
}

} // namespace platform
