#include "platform/ui/DesktopDateTimePicker.h"

#include "platform/core/Clock.h"
#include "platform/core/EventDispatch.h"

#include "platform/ui/DesktopWindow.h"
#include "platform/ui/SectionField.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QTimeEdit>
#include <QWidget>
#include <algorithm>
#include <functional>

namespace platform {

namespace {

// The colour group a part paints with, following its state as the style does.
QPalette::ColorGroup groupOf(const QWidget* widget) {
    if (!widget->isEnabled())
        return QPalette::Disabled;
    return widget->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
}

// The names of the seven days, Monday first, in the locale's form.
QStringList dayNames(const QLocale& locale, QLocale::FormatType format) {
    QStringList names;
    for (int day = 1; day <= 7; ++day)
        names << locale.dayName(day, format);
    return names;
}

// Seven different names, none empty and none only a number (Qt's narrow names of the C locale are
// the days' numbers 1 to 7).
bool sevenDifferent(const QStringList& names) {
    for (const QString& name : names) {
        if (name.isEmpty() || std::all_of(name.begin(), name.end(), [](QChar c) { return c.isDigit(); }))
            return false;
    }
    return names.size() == 7 && QSet<QString>(names.begin(), names.end()).size() == 7;
}

// The first characters of a name as a reader counts them (a letter with its marks is one).
QString firstCharacters(const QString& name, int count) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    qsizetype end = 0;
    for (int i = 0; i < count && end >= 0 && end < name.size(); ++i)
        end = graphemes.toNextBoundary();
    return end < 0 ? name : name.left(end);
}

// The headers of the calendar's seven columns, Monday first: each a different day in any
// language. The locale's narrow names where they tell the days apart (ن ث ر خ ج س ح in Arabic,
// 月 火 水 … in Japanese); else the fewest first characters of the short names that do (Mo Tu We
// Th Fr Sa Su in English, whose narrow names repeat T and S). A fixed count of characters would
// not do: every Arabic day name begins with the article ال.
QStringList weekdayHeadersOf(const QLocale& locale) {
    const QStringList narrow = dayNames(locale, QLocale::NarrowFormat);
    if (sevenDifferent(narrow))
        return narrow;
    for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QStringList names = dayNames(locale, format);
        if (!sevenDifferent(names))
            continue;
        for (int count = 1;; ++count) {
            QStringList headers;
            for (const QString& name : names)
                headers << firstCharacters(name, count);
            if (sevenDifferent(headers))
                return headers;
        }
    }
    return dayNames(locale, QLocale::LongFormat);
}

// A compact month calendar: a heading with the month and the arrows to the months before and
// after, the weekday headers, and the days of the month in a grid of seven columns. A click on
// a day or the arrow keys choose a day; Page Up and Page Down turn the month.
class MonthCalendar : public QWidget {
public:
    explicit MonthCalendar(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

    std::function<void(const QDate&)> picked;

    QDate selectedDate() const { return m_selected; }
    // Shows the date's month with the date chosen, also when the date was chosen already and
    // another month has been turned to since; repaints only what changes.
    void setSelectedDate(const QDate& date) {
        if (!date.isValid())
            return;
        const bool sameMonthShown = date.year() == m_year && date.month() == m_month;
        if (date == m_selected && sameMonthShown)
            return;
        const QDate before = m_selected;
        m_selected = date;
        if (sameMonthShown && before.isValid() && before.year() == m_year && before.month() == m_month) {
            update(dayRect(before).adjusted(-1, -1, 1, 1));
            update(dayRect(date).adjusted(-1, -1, 1, 1));
        } else {
            m_year = date.year();
            m_month = date.month();
            update();
        }
    }
    // The headers in the calendar's language, worked out again only when that changes.
    QStringList weekdayHeaders() const {
        if (m_headers.isEmpty() || m_headersLocale != locale()) {
            m_headersLocale = locale();
            m_headers = weekdayHeadersOf(locale());
        }
        return m_headers;
    }
    int shownYear() const { return m_year; }
    int shownMonth() const { return m_month; }

    // The cell of a day of the shown month (an empty rectangle for any other day).
    QRect dayRect(const QDate& date) const {
        if (!date.isValid() || date.year() != m_year || date.month() != m_month)
            return {};
        const int cell = firstColumn() + date.day() - 1;
        const int column = cell % 7, row = cell / 7;
        const int left = gridLeft() + column * cellWidth();
        const int top = gridTop() + row * cellHeight();
        return QRect(left, top, cellWidth(), cellHeight());
    }
    QRect previousArrow() const { return QRect(0, 0, arrowWidth(), headingHeight()); }
    QRect nextArrow() const { return QRect(width() - arrowWidth(), 0, arrowWidth(), headingHeight()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QPalette::ColorGroup group = groupOf(this);
        const QPalette& pal = palette();
        p.fillRect(rect(), pal.color(group, QPalette::Base));
        p.setPen(pal.color(group, QPalette::Mid));
        p.drawRect(rect().adjusted(0, 0, -1, -1));

        QFont small = font();
        small.setPixelSize(qBound(8, cellHeight() - 5, 11));
        QFont heading = small;
        heading.setBold(true);

        // Heading: arrows and the month.
        p.fillRect(QRect(1, 1, width() - 2, headingHeight() - 1), pal.color(group, QPalette::Button));
        p.setPen(pal.color(group, QPalette::ButtonText));
        p.setFont(heading);
        p.drawText(previousArrow(), Qt::AlignCenter, QStringLiteral("\u2039"));
        p.drawText(nextArrow(), Qt::AlignCenter, QStringLiteral("\u203A"));
        const QRect title(arrowWidth(), 0, width() - 2 * arrowWidth(), headingHeight());
        p.drawText(title, Qt::AlignCenter,
                   locale().monthName(m_month, QLocale::ShortFormat) + QLatin1Char(' ') + QString::number(m_year));

        // Weekday headers, Monday first.
        const QStringList headers = weekdayHeaders();
        QFont headerFont = small;
        headerFont.setPixelSize(qMax(7, small.pixelSize() - 2));
        p.setFont(headerFont);
        p.setPen(pal.color(group, QPalette::PlaceholderText));
        for (int column = 0; column < 7; ++column) {
            const QRect cell(gridLeft() + column * cellWidth(), headingHeight(), cellWidth(), weekdayHeight());
            p.drawText(cell, Qt::AlignCenter, headers.at(column));
        }

        p.setFont(small);
        const QDate first(m_year, m_month, 1);
        const QDate today = Clock::Now().date();
        for (int day = 1; day <= first.daysInMonth(); ++day) {
            const QDate date(m_year, m_month, day);
            const QRect cell = dayRect(date);
            if (date == m_selected) {
                p.fillRect(cell.adjusted(1, 1, -1, -1), pal.color(group, QPalette::Highlight));
                p.setPen(pal.color(group, QPalette::HighlightedText));
                if (hasFocus()) {
                    p.drawRect(cell.adjusted(1, 1, -2, -2));
                }
            } else {
                p.setPen(pal.color(group, QPalette::Text));
            }
            if (date == today && date != m_selected) {
                p.save();
                p.setPen(pal.color(group, QPalette::Highlight));
                p.drawRect(cell.adjusted(1, 1, -2, -2));
                p.restore();
            }
            p.drawText(cell, Qt::AlignCenter, QString::number(day));
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton)
            return;
        const QPoint at = event->position().toPoint();
        if (previousArrow().contains(at)) {
            turnMonth(-1);
            return;
        }
        if (nextArrow().contains(at)) {
            turnMonth(1);
            return;
        }
        const QDate first(m_year, m_month, 1);
        for (int day = 1; day <= first.daysInMonth(); ++day) {
            const QDate date(m_year, m_month, day);
            if (dayRect(date).contains(at)) {
                choose(date);
                return;
            }
        }
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->modifiers() & ~(Qt::KeypadModifier)) {
            QWidget::keyPressEvent(event);
            return;
        }
        const QDate from = m_selected.isValid() ? m_selected : QDate(m_year, m_month, 1);
        switch (event->key()) {
        case Qt::Key_Left:
            choose(from.addDays(-1));
            break;
        case Qt::Key_Right:
            choose(from.addDays(1));
            break;
        case Qt::Key_Up:
            choose(from.addDays(-7));
            break;
        case Qt::Key_Down:
            choose(from.addDays(7));
            break;
        case Qt::Key_PageUp:
            choose(from.addMonths(-1));
            break;
        case Qt::Key_PageDown:
            choose(from.addMonths(1));
            break;
        default:
            QWidget::keyPressEvent(event);
        }
    }

    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        update();
    }
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        // A calendar that takes no input cannot be turned back: it shows the chosen day's month.
        if (event->type() == QEvent::EnabledChange && !isEnabled() && m_selected.isValid()) {
            m_year = m_selected.year();
            m_month = m_selected.month();
        }
        if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
            update();
    }

private:
    void choose(const QDate& date) {
        if (!date.isValid())
            return;
        setSelectedDate(date);
        if (picked)
            picked(date);
    }
    // The months before and after are shown without changing the chosen date.
    void turnMonth(int step) {
        const QDate shown = QDate(m_year, m_month, 1).addMonths(step);
        m_year = shown.year();
        m_month = shown.month();
        update();
    }
    int firstColumn() const { return QDate(m_year, m_month, 1).dayOfWeek() - 1; }
    int cellWidth() const { return qMax(1, (width() - 2) / 7); }
    int gridLeft() const { return (width() - 7 * cellWidth()) / 2; }
    int headingHeight() const { return qBound(14, height() / 9, 20); }
    int weekdayHeight() const { return qBound(12, height() / 12, 16); }
    int gridTop() const { return headingHeight() + weekdayHeight(); }
    int cellHeight() const { return qMax(1, (height() - gridTop() - 1) / 6); }
    int arrowWidth() const { return qMax(12, width() / 7); }

    QDate m_selected;
    int m_year = 2000, m_month = 1;
    mutable QLocale m_headersLocale;
    mutable QStringList m_headers;
};

// An analogue clock face showing a time: hour and minute hands over twelve marks.
class ClockFace : public QWidget {
public:
    explicit ClockFace(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }
    void setTime(const QTime& time) {
        if (time.hour() == m_time.hour() && time.minute() == m_time.minute())
            return;
        m_time = time;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPalette::ColorGroup group = groupOf(this);
        const QPalette& pal = palette();
        const int side = qMin(width(), height()) - 2;
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(side / 200.0, side / 200.0);
        p.setPen(QPen(pal.color(group, QPalette::Mid), 3));
        p.setBrush(pal.color(group, QPalette::Base));
        p.drawEllipse(QPointF(0, 0), 98, 98);
        p.setPen(QPen(pal.color(group, QPalette::Text), 4));
        for (int mark = 0; mark < 12; ++mark) {
            p.drawLine(QPointF(0, -86), QPointF(0, mark % 3 == 0 ? -72 : -80));
            p.rotate(30);
        }
        const double minutes = m_time.minute();
        const double hours = (m_time.hour() % 12) + minutes / 60.0;
        p.setPen(QPen(pal.color(group, QPalette::Text), 7, Qt::SolidLine, Qt::RoundCap));
        p.save();
        p.rotate(hours * 30.0);
        p.drawLine(QPointF(0, 8), QPointF(0, -50));
        p.restore();
        p.setPen(QPen(pal.color(group, QPalette::Text), 4, Qt::SolidLine, Qt::RoundCap));
        p.save();
        p.rotate(minutes * 6.0);
        p.drawLine(QPointF(0, 10), QPointF(0, -76));
        p.restore();
        p.setPen(Qt::NoPen);
        p.setBrush(pal.color(group, QPalette::Highlight));
        p.drawEllipse(QPointF(0, 0), 6, 6);
    }

private:
    QTime m_time = QTime(0, 0);
};

// Lays the picker's parts out: the calendar in the left third and the clock above the time
// field in the right third, so the middle third stays free for what the window places there
// (a logo) and covers nothing of them.
class PickerBox : public QWidget {
public:
    std::function<void()> resized;

protected:
    void resizeEvent(QResizeEvent*) override {
        if (resized)
            resized();
    }
};

} // namespace

struct DesktopDateTimePicker::Parts {
    QPointer<MonthCalendar> calendar; // graphical display
    QPointer<ClockFace> clock;        // graphical display
    QPointer<QTimeEdit> time;         // graphical display
    QPointer<QDateTimeEdit> compact;  // without graphical display
};

DesktopDateTimePicker::DesktopDateTimePicker(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : DesktopUIControl(window, name, parent), m_parts(new Parts) {
    QDateTime now = Clock::Now();
    m_value = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    auto* box = new PickerBox();
    box->resized = [this] { layoutParts(); };
    setWidget(box);
    rebuild();
}

DesktopDateTimePicker::~DesktopDateTimePicker() {
    delete m_parts;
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
QWidget* DesktopDateTimePicker::clockWidget() const {
    return m_parts->clock;
}

QRect DesktopDateTimePicker::dayRect(const QDate& date) const {
    if (!m_parts->calendar)
        return {};
    const QRect cell = m_parts->calendar->dayRect(date);
    return cell.isEmpty() ? QRect() : cell.translated(m_parts->calendar->pos());
}

QStringList DesktopDateTimePicker::weekdayHeaders() const {
    return m_parts->calendar ? m_parts->calendar->weekdayHeaders() : QStringList();
}

QDate DesktopDateTimePicker::shownMonth() const {
    return m_parts->calendar ? QDate(m_parts->calendar->shownYear(), m_parts->calendar->shownMonth(), 1) : QDate();
}

QList<QWidget*> DesktopDateTimePicker::tabWidgets() const {
    QList<QWidget*> stops;
    if (m_parts->calendar && m_parts->calendar->isVisibleTo(widget()))
        stops << m_parts->calendar;
    if (m_parts->time && m_parts->time->isVisibleTo(widget()))
        stops << m_parts->time;
    if (m_parts->compact)
        stops << m_parts->compact;
    return stops;
}

void DesktopDateTimePicker::layoutParts() {
    QWidget* box = widget();
    const int width = box->width(), height = box->height();
    if (m_parts->calendar) {
        const int third = width / 3;
        const bool dateShown = m_mode != DisplayModes::TimeOnly;
        const bool timeShown = m_mode != DisplayModes::DateOnly;
        m_parts->calendar->setGeometry(0, 0, third, height);
        const int timeHeight = qMin(22, height);
        const int timeWidth = qMin(third, 86);
        const int right = dateShown ? width - third : 0;
        const int rightWidth = dateShown ? third : width;
        const int clockSide = qMax(0, qMin(rightWidth, height - timeHeight - 6));
        m_parts->clock->setGeometry(right + (rightWidth - clockSide) / 2, 0, clockSide, clockSide);
        m_parts->time->setGeometry(right + (rightWidth - timeWidth) / 2, clockSide + 6, timeWidth, timeHeight);
        m_parts->calendar->setVisible(dateShown);
        m_parts->clock->setVisible(timeShown);
        m_parts->time->setVisible(timeShown);
    } else if (m_parts->compact) {
        m_parts->compact->setGeometry(0, 0, width, qMin(height, qMax(22, m_parts->compact->sizeHint().height())));
    }
}

void DesktopDateTimePicker::rebuild() {
    QWidget* box = widget();
    delete m_parts->calendar.data();
    delete m_parts->clock.data();
    delete m_parts->time.data();
    delete m_parts->compact.data();
    ++m_quiet;
    const QString timeFormat = QString(m_twentyFour ? QStringLiteral("HH:mm") : QStringLiteral("h:mm")) +
                               (m_seconds ? QStringLiteral(":ss") : QString()) +
                               (m_twentyFour ? QString() : QStringLiteral(" AP"));
    if (m_graphical) {
        auto* calendar = new MonthCalendar(box);
        auto* clock = new ClockFace(box);
        auto* time = new SectionField<QTimeEdit>(box);
        time->setDisplayFormat(timeFormat);
        time->setAlignment(Qt::AlignCenter);
        calendar->picked = [this](const QDate&) { userChanged(); };
        QObject::connect(time, &QTimeEdit::timeChanged, this, [this] { userChanged(); });
        m_parts->calendar = calendar;
        m_parts->clock = clock;
        m_parts->time = time;
        box->setFocusProxy(m_mode == DisplayModes::TimeOnly ? static_cast<QWidget*>(time) : calendar);
        watchInput(calendar);
        watchInput(time);
        calendar->show();
        clock->show();
        time->show();
    } else {
        auto* compact = new SectionField<QDateTimeEdit>(box);
        compact->setCalendarPopup(m_mode != DisplayModes::TimeOnly);
        QString format;
        if (m_mode != DisplayModes::TimeOnly)
            format = QStringLiteral("yyyy-MM-dd");
        if (m_mode != DisplayModes::DateOnly)
            format += (format.isEmpty() ? QString() : QStringLiteral(" ")) + timeFormat;
        compact->setDisplayFormat(format);
        QObject::connect(compact, &QDateTimeEdit::dateTimeChanged, this, [this] { userChanged(); });
        m_parts->compact = compact;
        box->setFocusProxy(compact);
        watchInput(compact);
        compact->show();
    }
    // Controls placed inside the picker (an overlay, a picture) stay on top of its parts.
    for (QWidget* part : {static_cast<QWidget*>(m_parts->time), static_cast<QWidget*>(m_parts->clock),
                          static_cast<QWidget*>(m_parts->calendar), static_cast<QWidget*>(m_parts->compact)})
        if (part)
            part->lower();
    box->setProperty("platformNaturalFocus", QVariant());
    layoutParts();
    --m_quiet;
    showValue();
    tabStopsChanged();
}

void DesktopDateTimePicker::showValue() {
    // Only what differs is set, so loading a row repaints no more of the picker than changed.
    ++m_quiet;
    if (m_parts->calendar) {
        m_parts->calendar->setSelectedDate(m_value.date());
        if (m_parts->time->time() != m_value.time())
            m_parts->time->setTime(m_value.time());
        m_parts->clock->setTime(m_value.time());
    }
    if (m_parts->compact && m_parts->compact->dateTime() != m_value)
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
        m_parts->clock->setTime(shown);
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
    // An assigned value is always shown, even when it is the value already held: the calendar
    // may have been turned to another month since, and would show no day chosen.
    if (value == m_value) {
        showValue();
        return;
    }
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
