/*
 * Maps the period choice to a day count, builds the period that ends on a given date, and writes
 * dates as the text the stored readings are compared with.
 */
#include "reports/ReportPeriod.h"

int ReportPeriod::daysForIndex(int selectedIndex) {
    switch (selectedIndex) {
    case 1:
        return 60;
    case 2:
        return 90;
    case 3:
        return 365;
    default:
        return 30;
    }
}

ReportPeriod ReportPeriod::forDays(int days, const QDateTime& now) {
    ReportPeriod period;
    period.Days = days;
    period.EndText = dateText(now.date());
    period.StartText = dateText(now.date().addDays(-days));
    return period;
}

QString ReportPeriod::dateText(const QDate& date) {
    // The zero padding keeps the texts in date order, so "2025-03-01" sorts before "2025-10-01".
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString ReportPeriod::rowQuery() {
    return QStringLiteral("SELECT * FROM Readings WHERE DateTime BETWEEN ? AND ? ORDER BY DateTime");
}
