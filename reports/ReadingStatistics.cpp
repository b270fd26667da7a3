#include "reports/ReadingStatistics.h"

#include "platform/core/DebugLog.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/SQLiteDatabase.h"
#include "platform/ui/MessageBox.h"
#include "reports/ReportPeriod.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

using platform::DatabaseException;
using platform::FolderItem;
using platform::SQLiteDatabase;

namespace {

const int HoursPerDay = 24;
const double EmptyHourLow = 100;
const double EmptyHourHigh = 120;

// A connection to the store, or nothing when the file is not there (no value, no message).
std::unique_ptr<SQLiteDatabase> openStore(const QString& store) {
    if (store.isEmpty())
        return nullptr;
    FolderItem file(store);
    if (!file.Exists())
        return nullptr;
    auto db = std::make_unique<SQLiteDatabase>(file);
    db->Connect();
    return db;
}

// The average (and count) of the period's readings that have a value, -1 when there is none.
double averageOver(const QString& store, int days, int* count, const QDateTime& now, const QString& logPrefix) {
    if (count)
        *count = 0;
    if (days < 1)
        return -1;
    try {
        auto db = openStore(store);
        if (!db)
            return -1;
        const ReportPeriod period = ReportPeriod::forDays(days, now);
        auto rows = db->SelectSQL(QStringLiteral("SELECT AVG(CAST(Reading AS REAL)) AS AvgReading, COUNT(*) AS "
                                                 "ReadingCount FROM Readings WHERE Reading IS NOT NULL AND "
                                                 "DateTime BETWEEN ? AND ?"),
                                  {period.lowerBound(), period.upperBound()});
        double result = -1;
        if (rows && rows->RowCount() > 0 && !rows->AfterLastRow()) {
            const QVariant average = rows->Column(QStringLiteral("AvgReading")).Value();
            if (!average.isNull()) {
                result = average.toDouble();
                if (count)
                    *count = int(rows->Column(QStringLiteral("ReadingCount")).IntegerValue());
            }
        }
        db->Close();
        return result;
    } catch (const DatabaseException& error) {
        platform::DatabaseErrorBox(error.ErrorNumber, error.Message);
        return -1;
    } catch (const std::exception& error) {
        platform::DebugLog(logPrefix + QString::fromUtf8(error.what()));
        return -1;
    }
}

// The mean of values (not empty). Readings whose sum no double holds are averaged from their
// shares, which stay finite, so the hour's dot still lands between its lowest and highest.
double averageOf(const QList<double>& values) {
    const double n = double(values.size());
    const double sum = std::accumulate(values.begin(), values.end(), 0.0);
    if (std::isfinite(sum))
        return sum / n;
    return std::accumulate(values.begin(), values.end(), 0.0, [n](double total, double v) { return total + v / n; });
}

} // namespace

double ReadingStatistics::GetAverageReading(const QString& store, int days, const QDateTime& now) {
    return averageOver(store, days, nullptr, now, QStringLiteral("Runtime error in GetAverageReadingForDays: "));
}

double ReadingStatistics::GetAverageReadingForDaysWithCount(const QString& store, int days, int& count,
                                                            const QDateTime& now) {
    return averageOver(store, days, &count, now,
                       QStringLiteral("Runtime error in GetAverageReadingForDaysWithCount: "));
}

double ReadingStatistics::CalculateA1CFromAverage(double average, const QString& unit) {
    if (average <= 0)
        return -1;
    if (unit.toLower() == QStringLiteral("mmol/l"))
        average *= 18.0182;
    // The ADAG estimate, rounded to one decimal.
    return std::round((average + 46.7) / 28.7 * 10) / 10;
}

QString ReadingStatistics::GetA1CCategory(double a1c) {
    if (!std::isfinite(a1c) || a1c < 0)
        return QStringLiteral("Invalid");
    if (a1c < 5.7)
        return QStringLiteral("Normal");
    if (a1c < 6.5)
        return QStringLiteral("Prediabetes");
    return QStringLiteral("Diabetes");
}

QString ReadingStatistics::notComputedText() {
    return QStringLiteral("cannot be computed");
}

int ReadingStatistics::lowPercentileIndex(int n) {
    return int(std::max(0.0, std::round(n * 0.15) - 1));
}

int ReadingStatistics::highPercentileIndex(int n) {
    return int(std::min(double(n - 1), std::round(n * 0.75) - 1));
}

bool ReadingStatistics::GetHourlyDataForButton(const QString& store, int days, const QDateTime& now,
                                               QList<double>& lowValues, QList<double>& highValues,
                                               QList<int>* readingsPerHour, QList<double>* averages) {
    // The lists hold one entry per hour whatever happens next.
    lowValues.resize(HoursPerDay, 0.0);
    highValues.resize(HoursPerDay, 0.0);
    if (readingsPerHour)
        readingsPerHour->fill(0, HoursPerDay);
    if (averages)
        averages->fill((EmptyHourLow + EmptyHourHigh) / 2, HoursPerDay);
    try {
        auto db = openStore(store);
        if (!db)
            return false;
        const ReportPeriod period = ReportPeriod::forDays(days, now);
        // One pass over the period's readings, each placed in its hour by the time of day that
        // TIME() gives ("HH:MM:SS", so hour HH runs from "HH:00" through "HH:59:59"). A query
        // per hour would read the whole table twenty-four times. Sorted by value, each hour's
        // readings arrive in ascending order.
        auto rows = db->SelectSQL(QStringLiteral("SELECT TIME(DateTime) AS TimeOfDay, Reading FROM Readings WHERE "
                                                 "Reading IS NOT NULL AND DateTime BETWEEN ? AND ? AND "
                                                 "TIME(DateTime) IS NOT NULL ORDER BY Reading"),
                                  {period.lowerBound(), period.upperBound()});
        QList<QList<double>> hours(HoursPerDay);
        if (rows) {
            for (rows->MoveToFirstRow(); !rows->AfterLastRow(); rows->MoveToNextRow()) {
                bool isHour = false;
                const int hour = rows->ColumnAt(0).StringValue().left(2).toInt(&isHour);
                if (isHour && hour >= 0 && hour < HoursPerDay)
                    hours[hour].append(rows->ColumnAt(1).DoubleValue());
            }
        }
        for (int hour = 0; hour < HoursPerDay; ++hour) {
            const QList<double>& values = hours[hour];
            if (readingsPerHour)
                (*readingsPerHour)[hour] = int(values.size());
            if (values.isEmpty()) {
                lowValues[hour] = EmptyHourLow;
                highValues[hour] = EmptyHourHigh;
                continue;
            }
            const int n = int(values.size());
            lowValues[hour] = values[lowPercentileIndex(n)];
            highValues[hour] = values[highPercentileIndex(n)];
            if (averages)
                (*averages)[hour] = averageOf(values);
        }
        db->Close();
        return true;
    } catch (const DatabaseException&) {
        return false;
    }
}
