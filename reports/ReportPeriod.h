#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The reporting period of the statistics, the reports and the export: the last N days up to
// and including today. A period covers N + 1 calendar dates, both ends whole.
class ReportPeriod {
public:
    // rgDays' choices: 0, 1, 2, 3 for 30, 60, 90 and 365 days. The group always has one of
    // them selected; anything else falls back to the first choice.
    static int daysForIndex(int selectedIndex);

    // The period of days ending on now's date. The start keeps now's time of day while it
    // steps back by calendar days, so only its date matters.
    static ReportPeriod forDays(int days, const QDateTime& now);

    // A date as the store writes it: year, "-", two-digit month, "-", two-digit day.
    static QString dateText(const QDate& date);

    int Days = 0;
    QString StartText; // the first date of the period, e.g. "2025-03-01"
    QString EndText;   // the last date, today

    // The bounds compared with the stored DateTime texts (bound as values, never spliced into
    // the SQL). The upper bound sorts after every time of day on the end date and before the
    // next date.
    QString lowerBound() const { return StartText + QStringLiteral(" 00:00"); }
    QString upperBound() const { return EndText + QStringLiteral(" 24:00"); }

    // All columns of the period's readings, oldest first; readings without a value included.
    // Bind lowerBound() and upperBound() in that order.
    static QString rowQuery();
};
