// The summary page drawn into a picture of the PDF page's size (578 x 758): the bars, dots and
// category colour where the chart's rules put them. Positions are worked out by hand below.
#include "StoreFixture.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "reports/SummaryPage.h"

#include <gtest/gtest.h>

namespace {

const QDateTime Now = QDateTime(QDate(2025, 3, 31), QTime(10, 15));

TestReading reading(const QString& dateTime, int value) {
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

} // namespace

TEST(SummaryPage, BarsFollowTheHourlyPercentiles) {
    // Hour 12 holds 60, 80, 100, 200: n = 4, so the 15th percentile is index 0 (60) and the
    // 75th index 2 (100). Every other hour is empty: 100 and 120.
    StoreFixture store({reading("2025-03-10 12:05:00", 200), reading("2025-03-11 12:10:00", 60),
                        reading("2025-03-12 12:20:00", 100), reading("2025-03-13 12:59:59", 80)});
    QList<double> low, high;
    platform::Picture page(578, 758);
    SummaryPage(store.storePath(), Now, low, high).AddSummaryPageToDocument(page.Graphics(), 30, 110, 5.4, 4);

    page.Save(QStringLiteral(TIDEMARK_BINARY_DIR "/summary-page.png")); // for review, not compared
    ASSERT_EQ(low.size(), 24);
    EXPECT_EQ(low[12], 60);
    EXPECT_EQ(high[12], 100);
    // Scale: min 60, max 120, range 60, widened by 6 each way: 54 to 126, span 72.
    // y(v) = 414 - (v - 54) / 72 * 344: y(60) = 385.3, y(100) = 194.2, y(120) = 98.7.
    const int x12 = int(barLeft(12)) + 5; // 225, inside 220.5 .. 232.4
    EXPECT_TRUE(hasColour(page, x12, 350, Gold));
    EXPECT_TRUE(hasColour(page, x12, 200, Gold));
    EXPECT_TRUE(hasColour(page, x12, 380, Gold));
    EXPECT_TRUE(hasColour(page, x12, 180, White)) << "above hour 12's 75th percentile";
    EXPECT_TRUE(hasColour(page, x12, 392, White)) << "below hour 12's 15th percentile";
    // Its midpoint (60 + 100) / 2 = 80 is a dot at y(80) = 289.8 on the bar's centre line.
    EXPECT_TRUE(hasColour(page, int(barLeft(12) + 11.93 / 2), 290, Black));

    const int x11 = int(barLeft(11)) + 5; // 210, inside 205.6 .. 217.5: 100 .. 120
    EXPECT_TRUE(hasColour(page, x11, 120, Gold));
    EXPECT_TRUE(hasColour(page, x11, 190, Gold));
    EXPECT_TRUE(hasColour(page, x11, 250, White));
    EXPECT_TRUE(hasColour(page, x11, 95, White));
    EXPECT_TRUE(hasColour(page, 204, 120, White)) << "the gap between hours 10 and 11";

    // The legend's swatch at x 578 - 160 + 10 = 428, y 120 .. 175.
    EXPECT_TRUE(hasColour(page, 438, 150, Gold));
    // The page below the chart is not filled: the summary's texts stand on the page itself.
    EXPECT_EQ(countColour(page, QRect(40, 470, 20, 10), Gold), 0);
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
