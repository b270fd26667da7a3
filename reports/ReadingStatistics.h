#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The statistics of the reports over a reporting period of the store: the average reading
// with and without its count, the estimated A1C and its category, and the hourly 15th and
// 75th percentiles and averages. Each database statistic opens its own short-lived connection to the
// store (given by its path, which its caller takes from the program); -1 (and the category
// "Invalid") means that there is no value.
class ReadingStatistics {
public:
    // The average reading of the last days, or -1 when there is none. A database error is
    // shown ("Database Error: ..."), any other error goes to the debug log; both give -1.
    static double GetAverageReading(const QString& store, int days, const QDateTime& now);

    // As GetAverageReading; count receives the number of readings behind the average (0 when
    // there is none).
    static double GetAverageReadingForDaysWithCount(const QString& store, int days, int& count, const QDateTime& now);

    // The estimated A1C in percent with one decimal, from an average in mg/dL or, with the
    // unit "mmol/l" in any case, in mmol/L; -1 when the average is not positive.
    static double CalculateA1CFromAverage(double average, const QString& unit);

    // "Invalid", "Normal", "Prediabetes" or "Diabetes". An A1C that could not be computed
    // (not a finite number) is "Invalid".
    static QString GetA1CCategory(double a1c);

    // What the reports show in place of a figure that cannot be computed: the average of
    // readings whose sum no double holds (an infinite average), and the A1C from it.
    static QString notComputedText();

    // Fills lowValues and highValues with 24 entries, one per hour of the day: the 15th and
    // 75th percentile reading of that hour over the period, 100 and 120 for an hour without
    // readings. The lists hold 24 entries afterwards even when it fails. False when the store
    // is missing or a database error stopped it; other errors pass to the caller.
    // readingsPerHour, when given, receives the number of readings behind each hour's values
    // (24 entries, 0 for an hour that holds only the 100 and 120 stand-ins); averages, when
    // given, the average of each hour's readings (24 entries, 110, halfway between the
    // stand-ins, for an hour without readings).
    static bool GetHourlyDataForButton(const QString& store, int days, const QDateTime& now, QList<double>& lowValues,
                                       QList<double>& highValues, QList<int>* readingsPerHour = nullptr,
                                       QList<double>* averages = nullptr);

    // The indexes into an hour's n ascending readings of its 15th and 75th percentile.
    static int lowPercentileIndex(int n);
    static int highPercentileIndex(int n);
};
