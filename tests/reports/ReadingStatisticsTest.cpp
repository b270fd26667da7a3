// The report period and the statistics over stores of known readings. Every expected number
// is worked out by hand in the comments, not read back from the code.
#include "StoreFixture.h"

#include "platform/core/Clock.h"
#include "platform/database/SQLiteDatabase.h"
#include "platform/ui/ScriptedDialogResponder.h"
#include "reports/ReadingStatistics.h"
#include "reports/ReportPeriod.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Parses only the exact "yyyy-MM-dd HH:mm:ss" form. Any other text gives an invalid QDateTime, so
// every fixed "now" below must be spelled this way, seconds included.
QDateTime at(const QString& text) {
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Fills only the stamp and the value. A null QVariant is how a reading stored without a value is
// written into the fixture.
TestReading reading(const QString& dateTime, const QVariant& value) {
    TestReading r;
    r.dateTime = dateTime;
    r.value = value;
    return r;
}

} // namespace

// Each start is the end date minus the period's days, with the time of day dropped. Take 90 days
// back from 2025-03-31: 31 days reach 2025-02-28, 28 more reach 2025-01-31, and 31 more reach
// 2024-12-31. In the last case the clock reads 23:59:59, and the end date still does not move to
// the next day.
TEST(ReportPeriod, StartAndEndDates) {
    struct Case {
        const char* now;
        int index;
        int days;
        const char* start;
        const char* end;
    };
    const Case cases[] = {
        {"2025-03-31 10:15:00", 0, 30, "2025-03-01", "2025-03-31"}, // 31 dates, both ends whole
        {"2025-03-31 10:15:00", 1, 60, "2025-01-30", "2025-03-31"}, // 31 + 28 days back into January
        {"2025-03-31 10:15:00", 2, 90, "2024-12-31", "2025-03-31"},
        {"2028-03-01 08:00:00", 3, 365, "2027-03-02", "2028-03-01"}, // the leap day 2028-02-29 lies inside
        {"2025-01-05 23:59:59", 0, 30, "2024-12-06", "2025-01-05"},
    };
    for (const Case& c : cases) {
        // Indexes 0 to 3 must map to 30, 60, 90 and 365 days. The command tests rely on index 1
        // being 60 and index 3 being 365.
        const int days = ReportPeriod::daysForIndex(c.index);
        EXPECT_EQ(days, c.days) << c.index;
        // The clock moment is passed in rather than read, so the expected dates hold on any day
        // the suite runs.
        const ReportPeriod period = ReportPeriod::forDays(days, at(QString::fromLatin1(c.now)));
        EXPECT_EQ(period.StartText, QString::fromLatin1(c.start)) << c.now << " " << c.index;
        EXPECT_EQ(period.EndText, QString::fromLatin1(c.end)) << c.now << " " << c.index;
    }
    // Zero-padded months and days keep every date text the same width, which the text comparisons
    // of the bounds depend on.
    EXPECT_EQ(ReportPeriod::dateText(QDate(2025, 3, 7)), QStringLiteral("2025-03-07"));
}

// The bounds are compared as text, which orders stamps correctly only because they are fixed-width
// and zero-padded. The upper bound has to sort after "2025-03-31 23:59:59.999", so a bound ending
// at exactly 23:59:59 would leave out that second's fractions.
TEST(ReportPeriod, BoundsTakeInTheWholeOfBothEndDates) {
    const ReportPeriod period = ReportPeriod::forDays(30, at(QStringLiteral("2025-03-31 10:15:00")));
    // Both ends are inclusive: the same closed range a text-stamp query between the two bounds
    // would select.
    auto inside = [&](const QString& stamp) { return stamp >= period.lowerBound() && stamp <= period.upperBound(); };
    EXPECT_TRUE(inside(QStringLiteral("2025-03-01 00:00:00")));
    EXPECT_TRUE(inside(QStringLiteral("2025-03-31 23:59:59")));
    EXPECT_TRUE(inside(QStringLiteral("2025-03-31 23:59:59.999")));
    EXPECT_FALSE(inside(QStringLiteral("2025-02-28 23:59:59")));
    EXPECT_FALSE(inside(QStringLiteral("2025-04-01 00:00:00")));
}

TEST(ReadingStatistics, A1CFromAverage) {
    struct Case {
        double average;
        const char* unit;
        double a1c;
    };
    // (average + 46.7) / 28.7, to one decimal: 100 -> 146.7 / 28.7 = 5.111 -> 5.1; 116 -> 5.672 -> 5.7;
    // 139 -> 6.470 -> 6.5; 154 -> 6.993 -> 7.0; 7 mmol/L = 126.127 mg/dL -> 6.022 -> 6.0;
    // 7 mg/dL -> 53.7 / 28.7 = 1.871 -> 1.9.
    const Case cases[] = {
        {100, "mg/dL", 5.1}, {115, "mg/dL", 5.6}, {116, "mg/dL", 5.7},  {138, "mg/dL", 6.4},
        {139, "mg/dL", 6.5}, {154, "mg/dL", 7.0}, {7.0, "mmol/l", 6.0}, {7.0, "MMOL/L", 6.0},
        {7.0, "mg/dL", 1.9}, {7.0, "", 1.9},      {0, "mg/dL", -1},     {-1, "mg/dL", -1},
    };
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so the rounded estimate must
    // land on the double nearest the one-decimal literal, not merely print like it.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ReadingStatistics::CalculateA1CFromAverage(c.average, QString::fromLatin1(c.unit)), c.a1c)
            << c.average << " " << c.unit;
}

// The cases fix the edges: below zero is Invalid, zero itself is Normal, and the categories change
// at 5.7 and at 6.5, with each edge value belonging to the higher category.
TEST(ReadingStatistics, A1CCategories) {
    const std::pair<double, const char*> cases[] = {
        {-1, "Invalid"},      {-0.1, "Invalid"},    {0, "Normal"},     {5.6, "Normal"},
        {5.7, "Prediabetes"}, {6.4, "Prediabetes"}, {6.5, "Diabetes"}, {12.3, "Diabetes"},
    };
    for (const auto& [a1c, category] : cases)
        EXPECT_EQ(ReadingStatistics::GetA1CCategory(a1c), QString::fromLatin1(category)) << a1c;
    // The estimate of an average of 116 is the very 5.7 the category starts at.
    EXPECT_EQ(ReadingStatistics::GetA1CCategory(ReadingStatistics::CalculateA1CFromAverage(116, "mg/dL")),
              QStringLiteral("Prediabetes"));
}

// Worked for n = 10: round(1.5) - 1 = 1 and round(7.5) - 1 = 7. For n = 1: round(0.15) - 1 = -1,
// clamped to 0, and round(0.75) - 1 = 0, so a single reading is both ends of its band.
TEST(ReadingStatistics, PercentileIndexes) {
    // low = max(0, round(n * 0.15) - 1), high = min(n - 1, round(n * 0.75) - 1)
    const int cases[][3] = {{1, 0, 0}, {2, 0, 1}, {3, 0, 1}, {4, 0, 2}, {7, 0, 4}, {10, 1, 7}, {12, 1, 8}, {20, 2, 14}};
    for (const auto& c : cases) {
        EXPECT_EQ(ReadingStatistics::lowPercentileIndex(c[0]), c[1]) << c[0];
        EXPECT_EQ(ReadingStatistics::highPercentileIndex(c[0]), c[2]) << c[0];
    }
}

TEST(ReadingStatistics, AverageAndCountOverThePeriodEdges) {
    StoreFixture store({
        reading("2025-02-28 23:59:59", 999), // the day before the start: out
        reading("2025-03-01 00:00:00", 100), // the start's first second: in
        reading("2025-03-15 07:59:30", 150), reading("2025-03-15 08:00:00", 130),
        reading("2025-03-10 09:00:00", QVariant()), // no value: counts nowhere
        reading("2025-03-31 23:59:30", 200),        // later today than now, still in
        reading("2025-04-01 00:00:00", 999),        // tomorrow: out
    });
    const QDateTime now = at(QStringLiteral("2025-03-31 10:15:00"));
    // (100 + 150 + 130 + 200) / 4 = 145
    EXPECT_DOUBLE_EQ(ReadingStatistics::GetAverageReading(store.storePath(), 30, now), 145.0);
    // The count is seeded with a wrong value, so the check proves the call writes it rather than
    // leaving it.
    int count = -5;
    EXPECT_DOUBLE_EQ(ReadingStatistics::GetAverageReadingForDaysWithCount(store.storePath(), 30, count, now), 145.0);
    EXPECT_EQ(count, 4);

    // No period at all.
    count = 7;
    // A period of zero or fewer days gives -1 and resets the count to 0, whatever the store holds.
    EXPECT_EQ(ReadingStatistics::GetAverageReadingForDaysWithCount(store.storePath(), 0, count, now), -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ReadingStatistics::GetAverageReading(store.storePath(), -3, now), -1);
}

TEST(ReadingStatistics, HourlyPercentilesAndAverages) {
    QList<TestReading> readings = {
        reading("2025-03-15 07:59:30", 150), // hour 7
        reading("2025-03-15 08:00:00", 130), // hour 8
        reading("2025-03-20 00:00:00", 90),  // hour 0
        reading("2025-03-31 23:59:59", 210), // hour 23, today
        reading("2025-03-20 09:30:00", QVariant()),
        reading("2025-02-28 13:00:00", 999), // before the period
        // Hour 3: 3 readings -> indexes 0 and 1 of the sorted 70, 80, 95.
        reading("2025-03-02 03:10:00", 95),
        reading("2025-03-03 03:20:00", 70),
        reading("2025-03-04 03:59:59", 80),
    };
    // Hour 14: 12 readings 10, 20, ... 120 inserted in reverse -> indexes 1 and 8: 20 and 90.
    for (int i = 12; i >= 1; --i)
        readings.append(reading(
            QStringLiteral("2025-03-%1 14:%2:00").arg(i + 5, 2, 10, QLatin1Char('0')).arg(i, 2, 10, QLatin1Char('0')),
            i * 10));
    // Hour 16: 7 readings 101..107 -> indexes 0 and 4: 101 and 105.
    for (int i = 1; i <= 7; ++i)
        readings.append(reading(QStringLiteral("2025-03-%1 16:45:00").arg(i + 10, 2, 10, QLatin1Char('0')), 100 + i));
    // Hour 12: a reading after a meal far above the other two. Its band is 145 .. 155, but the
    // hour's average is (155 + 145 + 250) / 3 = 183.3, above the band.
    readings.append(reading("2025-03-21 12:10:00", 155));
    readings.append(reading("2025-03-22 12:40:00", 145));
    readings.append(reading("2025-03-23 12:05:00", 250));
    StoreFixture store(readings);

    // The outputs start with stale entries of the wrong lengths. Every one of the 24 values is
    // checked below, so the call has to replace these lists, not append to them.
    QList<double> low = {1, 2, 3}, high;
    QList<int> counts = {5, 5};
    QList<double> averages = {7};
    // Counts and averages are optional outputs passed by pointer. A later test leaves out
    // averages, and the missing-store test leaves out both.
    ASSERT_TRUE(ReadingStatistics::GetHourlyDataForButton(store.storePath(), 30, at("2025-03-31 10:15:00"), low, high,
                                                          &counts, &averages));
    ASSERT_EQ(low.size(), 24);
    ASSERT_EQ(high.size(), 24);
    ASSERT_EQ(counts.size(), 24);
    ASSERT_EQ(averages.size(), 24);
    struct Hour {
        double low, high;
        int count;
        double average;
    };
    // Worked averages: hour 3 is (95 + 70 + 80) / 3 = 245 / 3, hour 14 is (10 + ... + 120) / 12 =
    // 780 / 12 = 65, and hour 16 is (101 + ... + 107) / 7 = 104. Hour 7 holds only the 07:59:30
    // reading, so the hour comes from the stamp's hour field and is never rounded to the nearest
    // hour.
    const QMap<int, Hour> expected = {
        {0, {90, 90, 1, 90}},           {3, {70, 80, 3, 245.0 / 3}}, {7, {150, 150, 1, 150}},  {8, {130, 130, 1, 130}},
        {12, {145, 155, 3, 550.0 / 3}}, {14, {20, 90, 12, 65}},      {16, {101, 105, 7, 104}}, {23, {210, 210, 1, 210}},
    };
    for (int hour = 0; hour < 24; ++hour) {
        // An hour without readings: the stand-ins, and halfway between them for its average.
        const Hour want = expected.value(hour, {100, 120, 0, 110});
        EXPECT_EQ(low[hour], want.low) << "hour " << hour;
        EXPECT_EQ(high[hour], want.high) << "hour " << hour;
        EXPECT_EQ(counts[hour], want.count) << "hour " << hour;
        EXPECT_DOUBLE_EQ(averages[hour], want.average) << "hour " << hour;
    }
}

TEST(ReadingStatistics, PeriodWithoutReadings) {
    // The one reading falls before 2024-03-31, the start of the 365 days back from the clock, so
    // the period is empty though the store is not.
    StoreFixture store({reading("2024-01-01 12:00:00", 150)});
    const QDateTime now = at("2025-03-31 10:15:00");
    int count = 3;
    EXPECT_EQ(ReadingStatistics::GetAverageReading(store.storePath(), 365, now), -1);
    EXPECT_EQ(ReadingStatistics::GetAverageReadingForDaysWithCount(store.storePath(), 365, count, now), -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ReadingStatistics::CalculateA1CFromAverage(-1, "mg/dL"), -1);
    QList<double> low, high;
    // Every hour is seeded with 3, and each must come back 0, so empty hours are overwritten, not
    // skipped.
    QList<int> counts(24, 3);
    // An empty period still counts as a success: true comes back with the filler band in every
    // hour.
    ASSERT_TRUE(ReadingStatistics::GetHourlyDataForButton(store.storePath(), 365, now, low, high, &counts));
    EXPECT_EQ(low, QList<double>(24, 100));
    EXPECT_EQ(high, QList<double>(24, 120));
    EXPECT_EQ(counts, QList<int>(24, 0)) << "the filler is no reading";
}

TEST(ReadingStatistics, MissingStoreGivesNoValueAndNoMessage) {
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scoped(responder);
    StoreFixture store({reading("2025-03-20 12:00:00", 150)});
    // The store file is deleted after being made, so the path names a file that no longer exists.
    store.removeStore();
    const QDateTime now = at("2025-03-31 10:15:00");
    int count = 9;
    EXPECT_EQ(ReadingStatistics::GetAverageReading(store.storePath(), 30, now), -1);
    EXPECT_EQ(ReadingStatistics::GetAverageReadingForDaysWithCount(store.storePath(), 30, count, now), -1);
    EXPECT_EQ(count, 0);
    QList<double> low, high;
    // Unlike the averages, the hourly call reports the missing store by returning false, yet it
    // still leaves low and high at 24 entries each.
    EXPECT_FALSE(ReadingStatistics::GetHourlyDataForButton(store.storePath(), 30, now, low, high));
    EXPECT_EQ(low.size(), 24);
    EXPECT_EQ(high.size(), 24);
    EXPECT_TRUE(responder.shown.isEmpty());
    // SQLite creates a missing file on open unless told not to, so the file must still be absent
    // after all three calls.
    EXPECT_FALSE(QFile::exists(store.storePath())) << "reading the statistics must not create a store";
}

TEST(ReadingStatistics, DatabaseErrorsAreShownByTheAveragesOnly) {
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scoped(responder);
    StoreFixture store;
    // A store without the table: every query fails.
    {
        // The file is removed first so CreateDatabase starts an empty file holding only the Other
        // table, and every query on Readings fails.
        QFile::remove(store.storePath());
        platform::SQLiteDatabase db{platform::FolderItem(store.storePath())};
        db.CreateDatabase();
        db.ExecuteSQL(QStringLiteral("CREATE TABLE Other (x INTEGER)"));
        db.Close();
    }
    const QDateTime now = at("2025-03-31 10:15:00");
    int count = 4;
    EXPECT_EQ(ReadingStatistics::GetAverageReadingForDaysWithCount(store.storePath(), 30, count, now), -1);
    EXPECT_EQ(count, 0);
    // Exactly one message box appears, from the average call, with the database's error text after
    // a blank line.
    ASSERT_EQ(responder.messageBoxTexts().size(), 1);
    const QString message = responder.messageBoxTexts().first();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Database Error: "))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("\n\nno such table: Readings"))) << message.toStdString();

    responder.clear();
    // The lists are filled with 7s rather than left empty. The failing hourly call must leave them
    // unchanged, unlike the missing-store case, where empty lists come back sized 24.
    QList<double> low(24, 7), high(24, 7);
    EXPECT_FALSE(ReadingStatistics::GetHourlyDataForButton(store.storePath(), 30, now, low, high));
    EXPECT_TRUE(responder.shown.isEmpty());
    EXPECT_EQ(low, QList<double>(24, 7)) << "hours not reached keep what they held";
}
