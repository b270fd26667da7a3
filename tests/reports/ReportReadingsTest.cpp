// The readings report laid out over a store's rows: title row with the name and date of
// birth it is given, column heads, one band per reading, page footer, and the pages it takes.
#include "StoreFixture.h"

#include "platform/core/Clock.h"
#include "platform/database/SQLiteDatabase.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/printing/PDFDocument.h"
#include "platform/printing/ReportDocument.h"
#include "reports/ReportPeriod.h"
#include "reports/ReportReadings.h"
#include "support/PdfTools.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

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
    StoreFixture store(marchReadings(60));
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
    EXPECT_NEAR(title->size, 9, 1e-9);
    EXPECT_EQ(title->font, QStringLiteral("Helvetica"));
}

// Each kind of text prints at the largest size at which the widest text of its kind fits its
// box: the widest fits at the size chosen, and at the next size that prints (fonts are drawn at
// whole points on the page) it would not.
TEST_F(ReportReadingsTest, TextSizesAreTheLargestAtWhichTheWidestTextsFit) {
    ReportReadings report;
    platform::PDFDocument pdf(578, 758);
    platform::Graphics g = pdf.Graphics();
    g.FontName = QStringLiteral("Helvetica");
    struct Case {
        const char* text;
        std::shared_ptr<platform::ReportLabel> label;
        bool binding; // the widest of its kind: it sets the size
    };
    const Case cases[] = {
        {"Tidemark Report:", report.lblTidemarkReport, true},
        {"Name:", report.lblMyName, false},
        {"DOB:", report.lblMyDOB, false},
        {"12/31/2026", report.lblDOB, false},
        {"Date and Time", report.lblDateTime, false},
        {"Reading (mg/dL)", report.lblReading, false},
        {"Meal", report.lblMeal, false},
        {"Medication", report.lblMedication, false},
        {"Activity", report.lblActivity, false},
        {"Illness", report.lblIllness, false},
        {"Stressed", report.lblStressed, true},
        {"Routine Change", report.lblRoutineChange, false},
        {"2026-12-31 23:59:59", report.fldDateTime, true},
        {"999", report.fldReading, false},
        {"Before", report.fldMeal, false},
        {"Moderate", report.fldActivity, false},
        {"Extreme", report.fldActivity, false},
        {"Yes", report.fldIllness, false},
        {"Yes", report.fldStressed, false},
        {"Yes", report.fldRoutineChange, false},
        {"Page #", report.lblPage, false},
    };
    for (const Case& c : cases) {
        g.Bold = c.label->Bold;
        g.FontSize = c.label->TextSize;
        const double box = c.label->Width * 72;
        EXPECT_LE(g.TextWidth(QString::fromUtf8(c.text)), box) << c.text << " at " << g.FontSize;
        g.FontSize += 1;
        if (c.binding) {
            EXPECT_GT(g.TextWidth(QString::fromUtf8(c.text)), box) << c.text << " could be larger";
        }
    }
    EXPECT_EQ(report.fldMedication->TextSize, report.fldDateTime->TextSize);
    EXPECT_EQ(report.lblMedication->TextSize, report.lblStressed->TextSize);
    EXPECT_EQ(report.lblName->TextSize, report.lblTidemarkReport->TextSize);
}

namespace {

struct Box {
    QString name;
    QRectF box; // points, on the page
};

// The word's box lies inside the box that holds its middle, and that box is one of boxes.
// The words pdftotext finds cover the glyphs' advances, so a word drawn inside its box lies
// inside it to within rounding.
void expectInside(const testsupport::PdfWord& word, const QList<Box>& boxes, const QString& where) {
    const double x = word.box.center().x();
    for (const Box& b : boxes) {
        if (x < b.box.left() || x > b.box.right())
            continue;
        EXPECT_GE(word.box.left(), b.box.left() - 0.05)
            << where.toStdString() << " " << b.name.toStdString() << ": " << word.text.toStdString();
        EXPECT_LE(word.box.right(), b.box.right() + 0.05)
            << where.toStdString() << " " << b.name.toStdString() << ": " << word.text.toStdString();
        EXPECT_GE(word.box.top(), b.box.top() - 0.05) << b.name.toStdString() << ": " << word.text.toStdString();
        EXPECT_LE(word.box.bottom(), b.box.bottom() + 0.05) << b.name.toStdString() << ": " << word.text.toStdString();
        return;
    }
    ADD_FAILURE() << where.toStdString() << ": " << word.text.toStdString() << " at x " << x << " is in no box";
}

} // namespace

// A long medication and a long name print inside their boxes on every page: smaller, and cut
// short when even the smallest size is too wide. Checked on the PDF as pdftotext reads it,
// column by column: every word of a band lies inside the box of the field it belongs to, every
// word of the heads and of the title row inside its label's box.
TEST_F(ReportReadingsTest, NoWordPrintsOutsideItsBox) {
    const QString medication = QStringLiteral("Metformin 500 mg + Glipizide 5 mg"); // 33 characters
    QList<TestReading> readings = marchReadings(45);
    for (int i = 0; i < readings.size(); ++i) {
        readings[i].value = i % 3 == 0 ? 999 : 85;
        readings[i].medication = i % 2 ? medication : QStringLiteral("Insulin");
        readings[i].meal = i % 2 ? QStringLiteral("Before") : QStringLiteral("After");
        readings[i].activity = i % 2 ? QStringLiteral("Moderate") : QStringLiteral("Extreme");
        readings[i].illness = readings[i].stressed = readings[i].routineChange = QStringLiteral("Yes");
    }
    StoreFixture store(readings);
    struct NameCase {
        QString name;
        bool cutShort;
    };
    const NameCase names[] = {
        {QStringLiteral("Maximiliane Oberhauser-Li"), false},               // 25 characters: smaller
        {QStringLiteral("Maximiliane Konstanze Oberhauser-Lindqvi"), true}, // 40 characters: cut short
    };
    for (const NameCase& n : names) {
        ASSERT_EQ(n.name.size(), n.cutShort ? 40 : 25);
        auto rows = allRows(store.storePath());
        ReportReadings report;
        report.myName = n.name;
        report.myDOB = QStringLiteral("28/12/2000");
        platform::PDFDocument pdf(578, 758);
        ASSERT_TRUE(report.Run(*rows, pdf));
        ASSERT_EQ(report.Document()->PageCount(), 2);
        report.Document()->Print(pdf.Graphics());
        const QString path = store.documents() + QStringLiteral("/report.pdf");
        pdf.Save(path);
        if (n.cutShort) { // for the documentation: docs/report-page.png is its first page
            QFile::remove(QStringLiteral(TIDEMARK_BINARY_DIR "/report-page.pdf"));
            QFile::copy(path, QStringLiteral(TIDEMARK_BINARY_DIR "/report-page.pdf"));
        }

        auto boxOf = [](const std::shared_ptr<platform::ReportLabel>& label, double top) {
            return Box{label->Name(),
                       QRectF(label->Left * 72, top + label->Top * 72, label->Width * 72, label->Height * 72)};
        };
        // The title row's and the heads' texts are taller than their boxes are high; they may
        // reach up and down to the rows around them, not sideways.
        auto rowHigh = [](Box b, double top, double bottom) {
            b.box.setTop(top);
            b.box.setBottom(bottom);
            return b;
        };
        QList<Box> title, heads;
        for (const auto& label : {report.lblTidemarkReport, std::shared_ptr<platform::ReportLabel>(report.dlReportDate),
                                  report.lblMyName, report.lblName, report.lblMyDOB, report.lblDOB})
            title << rowHigh(boxOf(label, 0), 0.15 * 72, 0.56 * 72);
        for (const auto& label : {report.lblDateTime, report.lblReading, report.lblMeal, report.lblMedication,
                                  report.lblActivity, report.lblIllness, report.lblStressed, report.lblRoutineChange})
            heads << rowHigh(boxOf(label, 0), 0.56 * 72, 0.77 * 72);
        const double bodyTop = 0.77 * 72, band = 0.23 * 72;
        const double footerTop = 758 - 0.6 * 72;

        QString names, medications;
        int bandWords = 0;
        for (const testsupport::PdfWord& word : testsupport::pdfWords(path)) {
            const double y = word.box.center().y();
            const QString where = QStringLiteral("page %1").arg(word.page + 1);
            if (y < 0.56 * 72) {
                expectInside(word, title, where);
                if (word.box.center().x() > report.lblName->Left * 72 &&
                    word.box.center().x() < (report.lblName->Left + report.lblName->Width) * 72)
                    names += word.text + QLatin1Char(' ');
            } else if (y < bodyTop) {
                expectInside(word, heads, where);
            } else if (y < footerTop) {
                const int row = int((y - bodyTop) / band);
                QList<Box> fields;
                for (const auto& field :
                     {report.fldDateTime, report.fldReading, report.fldMeal, report.fldMedication, report.fldActivity,
                      report.fldIllness, report.fldStressed, report.fldRoutineChange})
                    fields << rowHigh(boxOf(field, bodyTop + row * band), bodyTop + row * band,
                                      bodyTop + (row + 1) * band);
                expectInside(word, fields, where + QStringLiteral(" row %1").arg(row + 1));
                ++bandWords;
                if (row == 1 && word.page == 0 && word.box.center().x() > report.fldMedication->Left * 72 &&
                    word.box.center().x() < (report.fldMedication->Left + report.fldMedication->Width) * 72)
                    medications += word.text + QLatin1Char(' ');
            } else {
                expectInside(word,
                             {rowHigh(boxOf(report.lblPage, footerTop), footerTop, 758),
                              rowHigh(boxOf(report.PageNumberLabel1, footerTop), footerTop, 758)},
                             where);
            }
        }
        EXPECT_GT(bandWords, 45 * 9);
        // The medication is too long even at the smallest size: its beginning, cut short.
        EXPECT_TRUE(medications.startsWith(QStringLiteral("Metformin 500 mg + Glipizide")))
            << medications.toStdString();
        EXPECT_TRUE(medications.trimmed().endsWith(QChar(0x2026))) << medications.toStdString();
        // The name on each of the two pages: whole, or its beginning and an ellipsis.
        const QString printed = names.simplified();
        if (n.cutShort) {
            EXPECT_TRUE(printed.startsWith(QStringLiteral("Maximiliane Konstanze"))) << printed.toStdString();
            EXPECT_EQ(printed.count(QChar(0x2026)), 2) << printed.toStdString();
        } else {
            EXPECT_EQ(printed, n.name + QLatin1Char(' ') + n.name);
        }
    }
}

TEST_F(ReportReadingsTest, DateOfBirthPrintsOnlyWithAName) {
    StoreFixture store(marchReadings(1));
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
