// The summary page drawn into a picture of the PDF page's size (578 x 758): the bars, dots and
// category colour where the chart's rules put them. Positions are worked out by hand below.
#include "StoreFixture.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "reports/SummaryPage.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

const QDateTime Now = QDateTime(QDate(2025, 3, 31), QTime(10, 15));

TestReading reading(const QString& dateTime, const QVariant& value) {
    TestReading r;
    r.dateTime = dateTime;
    r.value = value;
    return r;
}

bool hasColour(const platform::Picture& picture, int x, int y, const QColor& colour) {
    const QColor c = picture.Pixel(x, y);
    return c.red() == colour.red() && c.green() == colour.green() && c.blue() == colour.blue() && c.alpha() == 255;
}

int countColour(const platform::Picture& picture, const QRect& area, const QColor& colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += hasColour(picture, x, y, colour) ? 1 : 0;
    return n;
}

const QColor Gold(255, 215, 0);
const QColor White(255, 255, 255);
const QColor Black(0, 0, 0);

// Page 578 x 758: the chart area is 578 x 454 (758 * 0.6 = 454.8), so the plot box is
// P = 578 - 220 = 358 wide and Q = 454 - 110 = 344 high, from (40, 70) to (398, 414).
// Hour i's bar starts at x = 40 + 358 i / 24 + 1.49 and is 358 / 24 * 0.8 = 11.93 wide.
double barLeft(int hour) {
    return 40 + 358.0 * hour / 24 + 358.0 / 24 * 0.1;
}
const double BarWidth = 358.0 / 24 * 0.8;

// Anything drawn in the plot that is neither the white ground nor the light grey of the grid
// and hour lines (nor their soft edges): a band, a dot, the line joining the dots.
bool isInk(const platform::Picture& picture, int x, int y) {
    const QColor c = picture.Pixel(x, y);
    return c.red() < 200 || c.green() < 200 || c.blue() < 200;
}
// The black of a dot or of the line joining the dots, also where it is blended into a band's edge.
bool isDark(const platform::Picture& picture, int x, int y) {
    const QColor c = picture.Pixel(x, y);
    return c.red() < 160 && c.green() < 160 && c.blue() < 160;
}
int count(const platform::Picture& picture, const QRect& area, bool (*test)(const platform::Picture&, int, int)) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += test(picture, x, y) ? 1 : 0;
    return n;
}

// Hour i's slot inside the plot box, short of the hour lines at its edges and of the box.
QRect hourSlot(int hour) {
    const int left = int(std::ceil(40 + 358.0 * hour / 24)) + 1;
    const int right = int(std::floor(40 + 358.0 * (hour + 1) / 24)) - 2;
    return QRect(QPoint(left, 72), QPoint(right, 412));
}
// The gap between hour i's bar and the next one's, where only the line joining the dots can pass.
QRect gapAfter(int hour) {
    return QRect(QPoint(int(std::ceil(barLeft(hour) + BarWidth)), 72), QPoint(int(barLeft(hour + 1)), 412));
}

platform::Picture summaryOf(const StoreFixture& store, QList<double>& low, QList<double>& high) {
    platform::Picture page(578, 758);
    SummaryPage(store.storePath(), Now, low, high).AddSummaryPageToDocument(page.Graphics(), 30, 110, 5.4, 1);
    return page;
}

QString at(int day, int hour, int minute) {
    return QStringLiteral("2025-03-%1 %2:%3:00")
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'));
}

// Hour 8 holds 180, 200, 220, 240 (its band 180 .. 220) and hour 12 holds 250 .. 280 (its band
// 250 .. 270); no other hour has a reading.
QList<TestReading> eightAndNoon() {
    QList<TestReading> readings;
    for (int i = 0; i < 4; ++i) {
        readings.append(reading(at(10 + i, 8, 0), 180 + 20 * i));
        readings.append(reading(at(10 + i, 12, 0), 250 + 10 * i));
    }
    return readings;
}

} // namespace

TEST(SummaryPage, BarsFollowTheHourlyPercentiles) {
    // Hour 12 holds 60, 80, 100, 200: n = 4, so the 15th percentile is index 0 (60) and the
    // 75th index 2 (100). Every other hour is empty: it holds 100 and 120 but is not drawn.
    StoreFixture store({reading("2025-03-10 12:05:00", 200), reading("2025-03-11 12:10:00", 60),
                        reading("2025-03-12 12:20:00", 100), reading("2025-03-13 12:59:59", 80)});
    QList<double> low, high;
    platform::Picture page(578, 758);
    SummaryPage(store.storePath(), Now, low, high).AddSummaryPageToDocument(page.Graphics(), 30, 110, 5.4, 4);

    page.Save(QStringLiteral(TIDEMARK_BINARY_DIR "/summary-page.png")); // for review, not compared
    ASSERT_EQ(low.size(), 24);
    EXPECT_EQ(low[12], 60);
    EXPECT_EQ(high[12], 100);
    // Scale, from hour 12 alone: its band 60 .. 100 and its average 110, so min 60, max 110,
    // range 50, widened by 5 each way: 55 to 115, span 60. y(v) = 414 - (v - 55) / 60 * 344:
    // y(60) = 385.3, y(100) = 156, y(110) = 98.7.
    const int x12 = int(barLeft(12)) + 5; // 225, inside 220.5 .. 232.4
    EXPECT_TRUE(hasColour(page, x12, 350, Gold));
    EXPECT_TRUE(hasColour(page, x12, 200, Gold));
    EXPECT_TRUE(hasColour(page, x12, 160, Gold));
    EXPECT_TRUE(hasColour(page, x12, 380, Gold));
    EXPECT_TRUE(hasColour(page, x12, 150, White)) << "above hour 12's 75th percentile";
    EXPECT_TRUE(hasColour(page, x12, 390, White)) << "below hour 12's 15th percentile";
    // Its average 110 is a dot at y(110) = 98.7 on the bar's centre line, above the band.
    EXPECT_TRUE(hasColour(page, int(barLeft(12) + 11.93 / 2), 99, Black));

    const int x11 = int(barLeft(11)) + 5; // 210, inside 205.6 .. 217.5: no readings, no band
    for (int y : {120, 190, 242, 300})
        EXPECT_TRUE(hasColour(page, x11, y, White)) << y;

    // The legend's swatch at x 578 - 160 + 10 = 428, y 120 .. 175.
    EXPECT_TRUE(hasColour(page, 438, 150, Gold));
    // The page below the chart is not filled: the summary's texts stand on the page itself.
    EXPECT_EQ(countColour(page, QRect(40, 470, 20, 10), Gold), 0);
}

TEST(SummaryPage, TheDotIsTheAverageOfTheHoursReadings) {
    // Hour 12 holds 155, 145 and 250: its band runs from 145 to 155 (midpoint 150), its average
    // is 183.3. Hour 8 holds 100 and 300 (band 100 .. 300, average 200). Scale: 100 to 300,
    // widened by 20 each way to 80 .. 320, span 240: y(v) = 414 - (v - 80) / 240 * 344.
    StoreFixture store({reading(at(21, 12, 10), 155), reading(at(22, 12, 40), 145), reading(at(23, 12, 5), 250),
                        reading(at(21, 8, 0), 100), reading(at(22, 8, 0), 300)});
    QList<double> low, high;
    const platform::Picture page = summaryOf(store, low, high);
    page.Save(QStringLiteral(TIDEMARK_BINARY_DIR "/summary-average.png")); // for review, not compared
    auto yOf = [](double v) { return 414 - (v - 80) / 240 * 344; };
    const int centre = int(barLeft(12) + BarWidth / 2);
    // The dot's dark pixels on the bar's centre line, above the gold band.
    int top = -1, bottom = -1;
    for (int y = 72; y < 413; ++y) {
        if (isDark(page, centre, y)) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    ASSERT_GE(top, 0) << "no dot at hour 12";
    EXPECT_NEAR((top + bottom + 1) / 2.0, yOf(550.0 / 3), 1.5) << "the dot stands at 183.3, y = 265.9";
    EXPECT_TRUE(hasColour(page, centre, int(yOf(150)), Gold)) << "no dot at the band's midpoint";
    EXPECT_TRUE(hasColour(page, int(barLeft(8) + BarWidth / 2), int(yOf(200)), Black)) << "hour 8's average";
}

TEST(SummaryPage, FlatHoursDrawNoBands) {
    // One reading of 150 in every hour: both percentiles are 150 everywhere, the range 0
    // becomes 100, the scale runs from 140 to 160 and every dot sits at y(150) = 414 - 172 = 242.
    QList<TestReading> readings;
    for (int hour = 0; hour < 24; ++hour)
        readings.append(reading(QStringLiteral("2025-03-20 %1:30:00").arg(hour, 2, 10, QLatin1Char('0')), 150));
    StoreFixture store(readings);
    QList<double> low, high;
    platform::Picture page(578, 758);
    SummaryPage(store.storePath(), Now, low, high).AddSummaryPageToDocument(page.Graphics(), 30, 150, 7.5, 24);

    EXPECT_EQ(countColour(page, QRect(41, 71, 356, 342), Gold), 0);
    for (int hour : {0, 7, 23})
        EXPECT_TRUE(hasColour(page, int(barLeft(hour) + 11.93 / 2), 242, Black)) << hour;
}

TEST(SummaryPage, CategoryColour) {
    StoreFixture store({reading("2025-03-20 09:00:00", 120)});
    // The category stands at (339 + 100, 454 + 140) = (439, 594): the right column starts at
    // 578 / 2 + 50 = 339 and its third line is 80 + 35 + 25 below the chart.
    const QRect categoryArea(439, 578, 100, 20);
    struct Case {
        double a1c;
        QColor colour;
    };
    const Case cases[] = {
        {5.6, QColor(0, 128, 0)}, {5.7, QColor(255, 128, 0)}, {6.5, QColor(255, 0, 0)}, {-1, QColor(0, 0, 0)}};
    for (const Case& c : cases) {
        QList<double> low, high;
        platform::Picture page(578, 758);
        SummaryPage(store.storePath(), Now, low, high).AddSummaryPageToDocument(page.Graphics(), 30, 120, c.a1c, 1);
        EXPECT_GT(countColour(page, categoryArea, c.colour), 5) << c.a1c;
        for (const Case& other : cases) {
            if (other.colour != c.colour) {
                EXPECT_EQ(countColour(page, categoryArea, other.colour), 0) << c.a1c << " " << other.a1c;
            }
        }
    }
}

TEST(SummaryPage, NothingIsAddedWithoutTheStore) {
    StoreFixture store;
    store.removeStore();
    QList<double> low, high;
    platform::Picture page(578, 758);
    SummaryPage(store.storePath(), Now, low, high).AddSummaryPageToDocument(page.Graphics(), 30, -1, -1, 0);
    EXPECT_EQ(low.size(), 24);
    EXPECT_EQ(countColour(page, QRect(0, 0, 578, 758), White), 0) << "nothing was drawn";
}

TEST(SummaryPage, OnlyHoursWithReadingsAreDrawn) {
    QList<TestReading> everyHour;
    for (int hour = 0; hour < 24; ++hour) {
        everyHour.append(reading(at(20, hour, 15), 100 + 5 * hour));
        everyHour.append(reading(at(21, hour, 45), 120 + 5 * hour));
    }
    QList<int> allHours;
    for (int hour = 0; hour < 24; ++hour)
        allHours.append(hour);
    struct Case {
        const char* name;
        QList<TestReading> readings;
        QList<int> hours; // the hours that had readings
    };
    const Case cases[] = {
        {"08:00 and 12:00 only", eightAndNoon(), {8, 12}},
        {"one reading at 03:38", {reading(at(20, 3, 38), 150)}, {3}},
        {"no readings", {}, {}},
        {"a reading without a value", {reading(at(20, 9, 0), QVariant())}, {}},
        {"every hour", everyHour, allHours},
        {"two hours side by side and one apart",
         {reading(at(20, 6, 0), 90), reading(at(20, 7, 0), 140), reading(at(20, 9, 0), 200)},
         {6, 7, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture store(c.readings);
        QList<double> low, high;
        const platform::Picture page = summaryOf(store, low, high);
        for (int hour = 0; hour < 24; ++hour) {
            const int ink = count(page, hourSlot(hour), isInk);
            if (c.hours.contains(hour)) {
                EXPECT_GT(ink, 0) << "hour " << hour << " had readings: its dot is drawn";
            } else {
                EXPECT_EQ(ink, 0) << "hour " << hour << " had none: no band, no dot, no line through it";
            }
        }
        // The line joins the dots of two neighbouring hours that both had readings, and only those.
        for (int hour = 0; hour < 23; ++hour) {
            if (c.hours.contains(hour) && c.hours.contains(hour + 1)) {
                EXPECT_GT(count(page, gapAfter(hour), isDark), 0) << "line from hour " << hour;
            }
        }
        // The hours without readings keep their stand-in values for whoever reads them.
        ASSERT_EQ(low.size(), 24);
        for (int hour = 0; hour < 24; ++hour) {
            if (!c.hours.contains(hour)) {
                EXPECT_EQ(low[hour], 100) << hour;
                EXPECT_EQ(high[hour], 120) << hour;
            }
        }
    }
}

TEST(SummaryPage, TheScaleComesFromTheHoursWithReadings) {
    // Hours 8 (180 .. 220) and 12 (250 .. 270) alone: min 180, max 270, range 90, widened by 9
    // each way to 171 .. 279, span 108, y(v) = 414 - (v - 171) / 108 * 344. The stand-in 100 and
    // 120 of the other hours would stretch it down to 83.
    StoreFixture store(eightAndNoon());
    QList<double> low, high;
    const platform::Picture page = summaryOf(store, low, high);
    page.Save(QStringLiteral(TIDEMARK_BINARY_DIR "/summary-two-hours.png")); // for review, not compared
    auto yOf = [](double v) { return 414 - (v - 171) / 108 * 344; };
    struct Band {
        int hour;
        double low, high, average;
    };
    for (const Band& band : {Band{8, 180, 220, 210}, Band{12, 250, 270, 265}}) {
        SCOPED_TRACE(band.hour);
        // The band's whole pixels in a column clear of the dot.
        const int x = int(barLeft(band.hour)) + 3;
        int top = -1, bottom = -1;
        for (int y = 71; y < 414; ++y) {
            if (hasColour(page, x, y, Gold)) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
        EXPECT_NEAR(top, yOf(band.high), 1.5);
        EXPECT_NEAR(bottom + 1, yOf(band.low), 1.5);
        const double centre = barLeft(band.hour) + BarWidth / 2;
        EXPECT_TRUE(hasColour(page, int(centre), int(yOf(band.average)), Black)) << "the average's dot";
    }
}

TEST(SummaryPage, WithoutReadingsTheChartIsFrameTitleAxesAndLegend) {
    StoreFixture store;
    QList<double> low, high;
    const platform::Picture page = summaryOf(store, low, high);
    page.Save(QStringLiteral(TIDEMARK_BINARY_DIR "/summary-no-readings.png")); // for review, not compared
    EXPECT_EQ(count(page, QRect(QPoint(42, 72), QPoint(396, 412)), isInk), 0) << "nothing inside the plot box";
    EXPECT_EQ(count(page, QRect(QPoint(2, 50), QPoint(38, 420)), isInk), 0) << "no value scale without values";
    EXPECT_GT(count(page, QRect(40, 20, 300, 25), isInk), 0) << "the title";
    EXPECT_TRUE(isInk(page, 40, 300)) << "the value axis";
    EXPECT_TRUE(isInk(page, 200, 414)) << "the hour axis";
    EXPECT_GT(count(page, QRect(QPoint(15, 425), QPoint(60, 442)), isInk), 0) << "the first hour label";
    EXPECT_TRUE(isInk(page, 0, 300) || isInk(page, 1, 300)) << "the frame";
    EXPECT_TRUE(hasColour(page, 438, 150, Gold)) << "the legend's band";
    EXPECT_TRUE(hasColour(page, 438, 200, Black)) << "the legend's dot";
}

TEST(SummaryPage, HourLabelsAreCentredUnderTheirLines) {
    StoreFixture store(eightAndNoon());
    QList<double> low, high;
    const platform::Picture page = summaryOf(store, low, high);
    // Hour h's line stands at x = 40 + 358 h / 24; its label's baseline is 25 below the plot's
    // bottom (414). The labels are 44.75 apart, so a window of 21 either side holds one label.
    for (int h = 0; h <= 24; h += 3) {
        const double x = 40 + 358.0 * h / 24;
        int left = 10000, right = -1;
        for (int y = 420; y <= 446; ++y)
            for (int px = int(x) - 21; px <= int(x) + 21; ++px)
                if (isDark(page, px, y))
                    left = std::min(left, px), right = std::max(right, px);
        ASSERT_GE(right, left) << "no label under hour " << h;
        EXPECT_NEAR((left + right + 1) / 2.0, x, 1.5) << "hour " << h << ": ink from " << left << " to " << right;
    }
}
