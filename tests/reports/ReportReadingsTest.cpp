// The readings report laid out over a store's rows: title row with the name and date of
// birth it is given, column heads, one band per reading, page footer, and the pages it takes.
#include "StoreFixture.h"

#include "platform/core/Clock.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/database/SQLiteDatabase.h"
#include "platform/printing/PDFDocument.h"
#include "platform/printing/ReportDocument.h"
#include "reports/ReportPeriod.h"
#include "reports/ReportReadings.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

QList<TestReading> readingsOnMarch(int count) {
    QList<TestReading> readings;
    for (int i = 0; i < count; ++i) {
        TestReading r;
        r.dateTime = QStringLiteral("2025-03-%1 %2:00:00")
                         .arg(1 + i / 24, 2, 10, QLatin1Char('0'))
                         .arg(i % 24, 2, 10, QLatin1Char('0'));
        r.value = 100 + i;
        readings.append(r);
    }
    return readings;
}

std::shared_ptr<platform::RowSet> allRows(const QString& store) {
    static std::unique_ptr<platform::SQLiteDatabase> db;
    db = std::make_unique<platform::SQLiteDatabase>(platform::FolderItem(store));
    db->Connect();
    return db->SelectSQL(QStringLiteral("SELECT * FROM Readings ORDER BY DateTime"));
}

const platform::ReportItem* item(const platform::ReportPage& page, const QString& control, int occurrence = 0) {
    for (const auto& it : page.items)
        if (it.control == control && occurrence-- == 0)
            return &it;
    return nullptr;
}

class ReportReadingsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Clock::setFixedNow(QDateTime(QDate(2025, 3, 31), QTime(10, 15))); }
    void TearDown() override { platform::Clock::clearFixedNow(); }
    // Lays the report out on the PDF report's page.
    platform::ReportDocument* run(ReportReadings& report, platform::RowSet& rows) {
        platform::PDFDocument pdf(578, 758);
        EXPECT_TRUE(report.Run(rows, pdf)) << report.LastError().toStdString();
        return report.Document();
    }
};

} // namespace

TEST_F(ReportReadingsTest, PagesRepeatTheHeaderAndCountInTheFooter) {
    // Page 758 points: header 0.77 in (55.44 pt) and footer 0.6 in (43.2 pt) leave 659.36 pt,
    // room for 39 bands of 0.23 in (16.56 pt); 60 readings take two pages.
    StoreFixture store(readingsOnMarch(60));
    auto rows = allRows(store.storePath());
    ReportReadings report;
    report.myName = QStringLiteral("Ann Example");
    report.myDOB = QStringLiteral("7/3/1960");
    platform::ReportDocument* doc = run(report, *rows);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->PageCount(), 2);

    for (int p = 0; p < 2; ++p) {
        const QStringList texts = doc->pageTexts(p);
        for (const char* heading :
             {"Tidemark Report:", "Name:", "Ann Example", "DOB:", "7/3/1960", "Date and Time", "Reading (mg/dL)",
              "Meal", "Medication", "Activity", "Illness", "Stressed", "Routine Change", "Page #"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(heading))) << heading << " on page " << p + 1;
        EXPECT_TRUE(texts.contains(QString::number(p + 1))) << "page number " << p + 1;
    }
    const QStringList first = doc->pageTexts(0);
    EXPECT_TRUE(first.contains(QStringLiteral("2025-03-01 00:00:00")));
    EXPECT_TRUE(first.contains(QStringLiteral("2025-03-02 14:00:00"))); // reading 39, the last on page 1
    EXPECT_FALSE(first.contains(QStringLiteral("2025-03-02 15:00:00")));
    EXPECT_TRUE(doc->pageTexts(1).contains(QStringLiteral("2025-03-02 15:00:00")));
    EXPECT_TRUE(doc->pageTexts(1).contains(QStringLiteral("159")));

    // Geometry of the first band, in points: it starts below the header at 55.44; its fields
    // are 0.05 in (3.6 pt) lower; the column rules stand at the Part's x positions.
    const platform::ReportPage& page = doc->Page(0);
    const platform::ReportItem* date = item(page, QStringLiteral("fldDateTime"));
    ASSERT_TRUE(date);
    EXPECT_NEAR(date->box.left(), 0.82 * 72, 1e-6);
    EXPECT_NEAR(date->box.top(), 0.77 * 72 + 0.05 * 72, 1e-6);
    EXPECT_NEAR(date->box.width(), 72, 1e-6);
    const platform::ReportItem* second = item(page, QStringLiteral("fldDateTime"), 1);
    ASSERT_TRUE(second);
    EXPECT_NEAR(second->box.top() - date->box.top(), 0.23 * 72, 1e-6);
    EXPECT_EQ(second->text, QStringLiteral("2025-03-01 01:00:00"));
    const platform::ReportItem* rule = item(page, QStringLiteral("LineShape12"));
    ASSERT_TRUE(rule);
    EXPECT_NEAR(rule->line.x1(), 0.74 * 72, 1e-6);
    EXPECT_NEAR(rule->line.x2(), 0.75 * 72, 1e-6);
    const platform::ReportItem* reading = item(page, QStringLiteral("fldReading"));
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->align, 1);
    EXPECT_EQ(reading->text, QStringLiteral("100"));
    const platform::ReportItem* title = item(page, QStringLiteral("lblTidemarkReport"));
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->bold);
    EXPECT_NEAR(title->size, 16 * 0.58, 1e-9);
    EXPECT_EQ(title->font, QStringLiteral("Helvetica"));
}

// Every head text, and the widest values of the body, end before the rule on their right:
// nothing runs into the next column.
TEST_F(ReportReadingsTest, TextsStayInsideTheirColumns) {
    platform::Picture canvas(800, 100);
    platform::Graphics g = canvas.Graphics();
    g.FontName = QStringLiteral("Helvetica");
    struct Case {
        const char* text;
        double left, boxWidth, size;
        bool bold;
        int align;
        double rightRule;
    } cases[] = {
        {"Tidemark Report:", 0.80, 1.09, 16, true, 0, 1.93},
        {"Date and Time", 0.78, 0.62, 12, true, 0, 1.90},
        {"Reading (mg/dL)", 1.94, 0.75, 12, true, 0, 2.79},
        {"Medication", 3.32, 0.50, 12, true, 0, 4.68},
        {"Activity", 4.74, 0.38, 12, true, 0, 5.28},
        {"Stressed", 5.84, 0.38, 12, true, 0, 6.39},
        {"Routine Change", 6.43, 0.75, 12, true, 0, 7.25},
        {"2026-12-31 23:59:59", 0.82, 1.00, 12, false, 0, 1.90},
        {"Moderate", 4.74, 0.51, 12, false, 1, 5.28},
        {"Before", 2.84, 0.38, 12, false, 1, 3.30},
    };
    for (const auto& c : cases) {
        g.FontSize = c.size * 0.58;
        g.Bold = c.bold;
        const double width = g.TextWidth(QString::fromUtf8(c.text)) / 72.0;
        const double right = c.align == 1 ? c.left + (c.boxWidth + width) / 2 : c.left + width;
        EXPECT_LT(right, c.rightRule) << c.text;
    }
}

TEST_F(ReportReadingsTest, DateOfBirthPrintsOnlyWithAName) {
    StoreFixture store(readingsOnMarch(1));
    struct Case {
        const char* name;
        const char* dob;
        const char* printedName;
        const char* printedDOB;
    };
    const Case cases[] = {
        {"Ann", "7/3/1960", "Ann", "7/3/1960"},
        {"", "7/3/1960", "", ""},
        {"Ann", "", "Ann", ""},
    };
    for (const Case& c : cases) {
        auto rows = allRows(store.storePath());
        ReportReadings report;
        report.myName = QString::fromUtf8(c.name);
        report.myDOB = QString::fromUtf8(c.dob);
        platform::ReportDocument* doc = run(report, *rows);
        ASSERT_TRUE(doc);
        EXPECT_EQ(item(doc->Page(0), QStringLiteral("lblName"))->text, QString::fromUtf8(c.printedName)) << c.name;
        EXPECT_EQ(item(doc->Page(0), QStringLiteral("lblDOB"))->text, QString::fromUtf8(c.printedDOB)) << c.name;
    }
}
