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
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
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

// The values and the title row print at the largest size at which the widest text of their
// kind fits its box: the widest fits at the size chosen, and at the next size that prints (fonts
// are drawn at whole points on the page) it would not. The heads print at the values' size and,
// spanning their columns, fit on one line.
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
        {"Stressed", report.lblStressed, false},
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
    EXPECT_EQ(report.lblMedication->TextSize, report.fldMedication->TextSize);
    EXPECT_EQ(report.lblName->TextSize, report.lblTidemarkReport->TextSize);
}

namespace {

// The table's column rules, in points: column c runs from kRules[c] to kRules[c + 1].
constexpr double kRules[] = {0.74 * 72, 1.90 * 72, 2.79 * 72, 3.30 * 72, 4.68 * 72,
                             5.28 * 72, 5.80 * 72, 6.39 * 72, 7.25 * 72};
constexpr int kColumns = 8;

int columnOf(const testsupport::PdfWord& word) {
    for (int c = 0; c < kColumns; ++c)
        if (word.box.left() >= kRules[c] && word.box.right() <= kRules[c + 1])
            return c;
    return -1;
}

// Words in reading order: line by line from the top, each line from the left.
QString joined(QList<testsupport::PdfWord> words, const QString& separator = QStringLiteral(" ")) {
    std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) {
        if (std::abs(a.box.top() - b.box.top()) > 1)
            return a.box.top() < b.box.top();
        return a.box.left() < b.box.left();
    });
    QStringList texts;
    for (const auto& word : words)
        texts << word.text;
    return texts.join(separator);
}

// The font sizes the PDF's texts are set in, as poppler reads them (whole points).
QList<int> fontSizes(const QString& path) {
    QList<int> sizes;
    const QString xml = testsupport::runTool(QStringLiteral("pdftohtml"),
                                             {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-zoom"),
                                              QStringLiteral("1"), QStringLiteral("-stdout"), path});
    const QRegularExpression fontSize(QStringLiteral("<fontspec [^>]*size=\"(\\d+)\""));
    for (auto it = fontSize.globalMatch(xml); it.hasNext();)
        sizes << it.next().captured(1).toInt();
    return sizes;
}

} // namespace

// Long medications and a long name print whole: a value wider than its column wraps onto
// further lines inside it, its row grows to hold them and the pages break between rows; a head
// too wide for one line wraps in a head row that grows. Checked on the PDF as pdftotext reads
// it: every medication, the name and every head whole and in order, no ellipsis, no word over
// another, nothing smaller than the values, and on each page only whole rows.
TEST_F(ReportReadingsTest, LongTextsPrintWholeInRowsThatGrowAndPagesBreakBetweenRows) {
    const QString regimen =
        QStringLiteral("Metformin XR 750 mg twice daily, Empagliflozin 10 mg, Sitagliptin 100 mg at noon");
    const QString name = QStringLiteral("Maria-Fernanda Gonzalez de la Cruz Villanueva");
    // One word wider than its column is broken inside itself rather than cut.
    const QString longWord = QStringLiteral("Dapagliflozinpropanediolmonohydrate-Saxagliptin");
    ASSERT_EQ(regimen.size(), 80);
    ASSERT_EQ(name.size(), 45);
    QList<TestReading> readings = marchReadings(70);
    int regimens = 0;
    for (int i = 0; i < readings.size(); ++i) {
        if (i % 6 == 1 && regimens < 12) {
            readings[i].medication = regimen;
            ++regimens;
        } else if (i == 20) {
            readings[i].medication = longWord;
        } else if (i % 2 == 0) {
            readings[i].medication = QStringLiteral("Insulin");
        }
        readings[i].activity = i % 2 ? QStringLiteral("Moderate") : QStringLiteral("Extreme");
        readings[i].routineChange = QStringLiteral("Yes");
    }
    ASSERT_EQ(regimens, 12);
    StoreFixture store(readings);
    auto rows = allRows(store.storePath());
    ReportReadings report;
    report.myName = name;
    report.myDOB = QStringLiteral("28/12/2000");
    platform::PDFDocument pdf(578, 758);
    ASSERT_TRUE(report.Run(*rows, pdf));
    platform::ReportDocument* doc = report.Document();
    ASSERT_GE(doc->PageCount(), 2);
    doc->Print(pdf.Graphics());
    const QString path = store.documents() + QStringLiteral("/report.pdf");
    pdf.Save(path);
    // For the documentation: docs/report-page.png is its first page.
    QFile::remove(QStringLiteral(TIDEMARK_BINARY_DIR "/report-page.pdf"));
    QFile::copy(path, QStringLiteral(TIDEMARK_BINARY_DIR "/report-page.pdf"));

    EXPECT_FALSE(
        testsupport::runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).contains(QChar(0x2026)));

    QList<QList<testsupport::PdfWord>> pages(doc->PageCount());
    for (testsupport::PdfWord word : testsupport::pdfWords(path)) {
        word.text = word.text.normalized(QString::NormalizationForm_KC);
        ASSERT_GE(word.page, 0);
        ASSERT_LT(word.page, pages.size());
        pages[word.page].append(word);
    }

    const double footerTop = 758 - 0.6 * 72;
    const QStringList heads = {QStringLiteral("Date and Time"), QStringLiteral("Reading (mg/dL)"),
                               QStringLiteral("Meal"),          QStringLiteral("Medication"),
                               QStringLiteral("Activity"),      QStringLiteral("Illness"),
                               QStringLiteral("Stressed"),      QStringLiteral("Routine Change")};
    const QRegularExpression dateTime(QStringLiteral("2025-03-(\\d\\d) (\\d\\d):00:00"));
    double valueHeight = 0;
    int printedRows = 0;
    for (int p = 0; p < pages.size(); ++p) {
        const QList<testsupport::PdfWord>& words = pages[p];
        const std::string where = "page " + std::to_string(p + 1);

        // The rows: a head row starts at the head "Date"; the first value below it starts the body.
        double headTop = -1, bodyTop = 1e9;
        for (const auto& w : words) {
            if (w.text == QStringLiteral("Date") && w.box.left() < kRules[1])
                headTop = w.box.top();
            if (w.text.startsWith(QStringLiteral("2025-03-")))
                bodyTop = std::min(bodyTop, w.box.top());
        }
        ASSERT_GT(headTop, 0) << where;
        ASSERT_LT(headTop, bodyTop) << where;

        QList<testsupport::PdfWord> nameWords, body[kColumns], head[kColumns];
        for (const auto& w : words) {
            EXPECT_FALSE(w.text.contains(QChar(0x2026))) << where << ": " << w.text.toStdString();
            const double y = w.box.center().y();
            if (y < headTop) {
                if (w.box.left() >= report.lblName->Left * 72 - 0.5 &&
                    w.box.right() <= (report.lblName->Left + report.lblName->Width) * 72 + 0.5)
                    nameWords << w;
                continue;
            }
            if (y > footerTop) {
                EXPECT_TRUE(w.text == QStringLiteral("Page") || w.text == QStringLiteral("#") ||
                            w.text == QString::number(p + 1))
                    << where << ": " << w.text.toStdString() << " below the body";
                continue;
            }
            // Every word of the table lies inside one column, between its rules.
            const int c = columnOf(w);
            EXPECT_GE(c, 0) << where << ": " << w.text.toStdString() << " crosses a rule";
            if (c < 0)
                continue;
            (y < bodyTop ? head[c] : body[c]) << w;
        }
        EXPECT_EQ(joined(nameWords).toStdString(), name.toStdString()) << where;
        for (int c = 0; c < kColumns; ++c)
            EXPECT_EQ(joined(head[c]).toStdString(), heads[c].toStdString()) << where;

        // The rows on this page, from their dates, and their medications in the same order:
        // every medication on the page is whole, so no row is split over two pages.
        QStringList expected;
        for (auto it = dateTime.globalMatch(joined(body[0])); it.hasNext();) {
            const auto m = it.next();
            const int row = (m.captured(1).toInt() - 1) * 24 + m.captured(2).toInt();
            EXPECT_EQ(row, printedRows) << where << ": the rows in order";
            ++printedRows;
            if (!readings[row].medication.isEmpty())
                expected << readings[row].medication;
        }
        const QString medications = joined(body[3]);
        if (expected.contains(longWord)) {
            QString withoutSpaces = expected.join(QString());
            withoutSpaces.remove(QLatin1Char(' '));
            EXPECT_EQ(joined(body[3], QString()).remove(QLatin1Char(' ')).toStdString(), withoutSpaces.toStdString())
                << where;
        } else {
            EXPECT_EQ(medications.toStdString(), expected.join(QLatin1Char(' ')).toStdString()) << where;
        }
        EXPECT_EQ(medications.count(regimen), expected.count(regimen)) << where;

        // No word over another.
        for (qsizetype i = 0; i < words.size(); ++i)
            for (qsizetype j = i + 1; j < words.size(); ++j) {
                const QRectF overlap = words[i].box.intersected(words[j].box);
                EXPECT_FALSE(overlap.width() > 0.05 && overlap.height() > 0.05)
                    << where << ": " << words[i].text.toStdString() << " and " << words[j].text.toStdString();
            }
        for (const auto& w : body[0])
            valueHeight = std::max(valueHeight, w.box.height());
    }
    EXPECT_EQ(printedRows, readings.size());

    // Nothing on a page is smaller than the values: not as poppler reads the fonts, and no
    // word's box is lower than a value's.
    const QList<int> sizes = fontSizes(path);
    ASSERT_FALSE(sizes.isEmpty());
    EXPECT_GE(*std::min_element(sizes.begin(), sizes.end()), int(report.fldMedication->TextSize));
    for (const auto& words : pages)
        for (const auto& w : words)
            EXPECT_GE(w.box.height(), valueHeight - 0.01) << w.text.toStdString();

    // Each page holds rows while they fit: the first row of the next page would not have fitted
    // below the last row of this one.
    for (int p = 0; p + 1 < doc->PageCount(); ++p) {
        double lastBottom = 0;
        for (const auto& it : doc->Page(p).items)
            if (it.control == QStringLiteral("LineShape23"))
                lastBottom = std::max(lastBottom, it.line.y1());
        double nextTop = -1, nextBottom = -1;
        for (const auto& it : doc->Page(p + 1).items) {
            if (it.control == QStringLiteral("LineShape24") && nextTop < 0)
                nextTop = it.line.y1() + 0.01 * 72;
            if (it.control == QStringLiteral("LineShape23") && nextBottom < 0)
                nextBottom = it.line.y1();
        }
        ASSERT_GT(nextBottom, nextTop);
        EXPECT_GT(lastBottom + (nextBottom - nextTop), footerTop + 1e-6) << "page " << p + 1 << " had room";
        EXPECT_LE(lastBottom, footerTop + 1e-6) << "page " << p + 1;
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

namespace {

// A text of about length characters: numbered words, or one word of letters in no repeating
// order, so that a line printed twice, left out or out of place shows.
QString longMedication(qsizetype length, bool inWords) {
    QString text;
    if (inWords) {
        for (int i = 1; text.size() < length; ++i)
            text += QStringLiteral("dose%1 ").arg(i);
    } else {
        quint32 seed = 12345;
        while (text.size() < length) {
            seed = seed * 1103515245u + 12345u;
            text += QChar(u'a' + char16_t((seed >> 16) % 26));
        }
    }
    return text.left(length).trimmed();
}

} // namespace

// A medication taller than a page prints in parts, one page after another: every character in
// order, nothing in or below the footer, each part ruled as a row of its own; the row after it
// follows its last part.
TEST_F(ReportReadingsTest, ARowTallerThanAPageContinuesOnTheNextPages) {
    struct Case {
        qsizetype length;
        bool inWords;
    };
    for (const Case& c : {Case{2000, true}, Case{4000, false}, Case{32767, false}}) {
        const std::string name = std::to_string(c.length) + (c.inWords ? " in words" : " as one word");
        const QString medication = longMedication(c.length, c.inWords);
        QList<TestReading> readings = marchReadings(3);
        readings[1].medication = medication;
        readings[2].medication = QStringLiteral("Insulin");
        StoreFixture store(readings);
        auto rows = allRows(store.storePath());
        ReportReadings report;
        report.myName = QStringLiteral("Ann Example");
        platform::PDFDocument pdf(578, 758);
        ASSERT_TRUE(report.Run(*rows, pdf)) << name;
        platform::ReportDocument* doc = report.Document();
        ASSERT_GE(doc->PageCount(), 2) << name;
        doc->Print(pdf.Graphics());
        const QString path = store.documents() + QStringLiteral("/long.pdf");
        pdf.Save(path);

        const double footerTop = 758 - 0.6 * 72;
        QList<QList<testsupport::PdfWord>> medications(doc->PageCount());
        QList<QStringList> dates(doc->PageCount()), values(doc->PageCount());
        QStringList times, inFooter;
        for (const testsupport::PdfWord& w : testsupport::pdfWords(path)) {
            ASSERT_LT(w.page, doc->PageCount()) << name;
            if (w.box.bottom() > footerTop) {
                if (w.box.top() <= footerTop || (w.text != QStringLiteral("Page") && w.text != QStringLiteral("#") &&
                                                 w.text != QString::number(w.page + 1)))
                    inFooter << QStringLiteral("page %1: %2").arg(w.page + 1).arg(w.text.left(20));
                continue;
            }
            if (w.text.endsWith(QStringLiteral(":00:00")))
                times << w.text;
            if (w.box.top() <= 0.77 * 72) // the header
                continue;
            if (columnOf(w) == 0)
                dates[w.page] << w.text;
            if (columnOf(w) == 1)
                values[w.page] << w.text;
            if (columnOf(w) == 3)
                medications[w.page] << w;
        }
        EXPECT_TRUE(inFooter.isEmpty()) << name << ": " << inFooter.size() << " words in the footer, "
                                        << inFooter.mid(0, 3).join(QStringLiteral(", ")).toStdString();
        QString printed;
        for (const auto& words : medications)
            printed += joined(words, QString());
        // Letter pairs such as "fi" may be drawn as one ligature glyph, which the text read back
        // from the PDF gives as one character: compared in their compatibility form, they are
        // the two letters again.
        printed = printed.normalized(QString::NormalizationForm_KC);
        QString expected = medication + QStringLiteral("Insulin");
        expected.remove(QLatin1Char(' '));
        EXPECT_EQ(printed.size(), expected.size()) << name;
        EXPECT_TRUE(printed == expected) << name << ": the characters printed differ from the medication's";
        // Every page the row takes shows its date and reading, marked as continued after its
        // first; the rows before and after it print once, the next one after its last part.
        ASSERT_FALSE(times.isEmpty()) << name << ": no times read back";
        EXPECT_EQ(times.first(), QStringLiteral("00:00:00")) << name;
        EXPECT_EQ(times.last(), QStringLiteral("02:00:00")) << name;
        EXPECT_EQ(times.count(QStringLiteral("00:00:00")) + times.count(QStringLiteral("02:00:00")), 2) << name;
        int partsOfTheRow = 0;
        for (int p = 0; p < doc->PageCount(); ++p) {
            QStringList texts;
            for (const auto& w : medications[p])
                if (w.text != QStringLiteral("Insulin"))
                    texts << w.text;
            if (texts.isEmpty())
                continue;
            const QStringList expectedDates =
                partsOfTheRow == 0 ? QStringList{QStringLiteral("2025-03-01"), QStringLiteral("01:00:00")}
                                   : QStringList{QStringLiteral("2025-03-01"), QStringLiteral("01:00:00"),
                                                 QStringLiteral("(continued)")};
            EXPECT_EQ(dates[p].mid(dates[p].indexOf(QStringLiteral("01:00:00")) - 1, expectedDates.size()),
                      expectedDates)
                << name << ", page " << p + 1;
            EXPECT_TRUE(values[p].contains(QStringLiteral("101"))) << name << ", page " << p + 1;
            ++partsOfTheRow;
        }
        EXPECT_EQ(partsOfTheRow, times.count(QStringLiteral("01:00:00"))) << name;
        EXPECT_GE(partsOfTheRow, 2) << name;
        EXPECT_FALSE(medications.last().isEmpty()) << name;

        // Each part is ruled: its top and bottom rules and its column rules lie on its page,
        // above the footer (the column rules reach 0.02 in below a band, as on every page).
        for (int p = 0; p < doc->PageCount(); ++p) {
            const platform::ReportPage& page = doc->Page(p);
            EXPECT_TRUE(item(page, QStringLiteral("LineShape24"))) << name << ", page " << p + 1;
            EXPECT_TRUE(item(page, QStringLiteral("LineShape23"))) << name << ", page " << p + 1;
            for (const auto& it : page.items) {
                if (it.control == QStringLiteral("PageNumberLabel1") || it.control == QStringLiteral("lblPage"))
                    continue;
                const double bottom = it.kind == platform::ReportItem::Kind::Line ? std::max(it.line.y1(), it.line.y2())
                                                                                  : it.box.bottom();
                EXPECT_LE(bottom, footerTop + 0.02 * 72 + 1e-6)
                    << name << ", page " << p + 1 << ": " << it.control.toStdString();
            }
        }
    }
}

// Every character of a medication prints as something that shows: emoji in a font of outlines
// (the colour emoji font draws nothing into a PDF), Chinese and Japanese in the font the system
// has for them, and a character that no font draws in outlines (one of the private use area,
// which no font here has, as Chinese is on a machine without a font for it; an emoji only the
// colour font has) as a box, measured as one, so that its row holds it. Each character's cell
// on the line, as the report measures it, has ink on the rendered page.
TEST_F(ReportReadingsTest, EveryCharacterOfAMedicationPrintsAsSomethingVisible) {
    const QStringList medications = {QStringLiteral("👨‍👩‍👧‍👦 🏳️‍🌈 👩🏽‍⚕️ 💊"),
                                     QStringLiteral("中文 日本語 每日两次"), QStringLiteral("Insulin \uE000 🥲")};
    QString missing;
    for (int i = 0; i < 40; ++i)
        missing += QChar(0xE000 + i);
    QList<TestReading> readings = marchReadings(int(medications.size()) + 1);
    for (qsizetype i = 0; i < medications.size(); ++i)
        readings[i].medication = medications[i];
    readings.last().medication = missing;
    StoreFixture store(readings);
    auto rows = allRows(store.storePath());
    ReportReadings report;
    platform::PDFDocument pdf(578, 758);
    ASSERT_TRUE(report.Run(*rows, pdf));
    const platform::ReportPage page = report.Document()->Page(0);
    report.Document()->Print(pdf.Graphics());
    const QString path = store.documents() + QStringLiteral("/characters.pdf");
    pdf.Save(path);

    EXPECT_FALSE(testsupport::runTool(QStringLiteral("pdffonts"), {path}).contains(QStringLiteral("Color")))
        << "a colour font, whose glyphs draw nothing, is in the PDF";
    const QImage image = testsupport::pdfPageImages(path, 144).value(0);
    ASSERT_FALSE(image.isNull());
    const auto ink = [&image](const QRectF& box) {
        const QRect pixels = QRectF(box.topLeft() * 2, box.size() * 2).toAlignedRect() & image.rect();
        int dark = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 160;
        return dark;
    };

    platform::PDFDocument measuring(578, 758);
    platform::Graphics g = measuring.Graphics();
    g.FontName = report.fldMedication->TextFont;
    g.FontSize = report.fldMedication->TextSize;
    for (qsizetype m = 0; m < medications.size(); ++m) {
        const platform::ReportItem* cell = item(page, QStringLiteral("fldMedication"), int(m));
        ASSERT_TRUE(cell);
        ASSERT_EQ(cell->lines.size(), 1) << medications[m].toStdString();
        const QString& text = medications[m];
        const double top = cell->box.center().y() - cell->lineHeight / 2;
        // Each character that prints on its own (not a joiner, a selector or a space) has ink
        // between where the text before it ends and where it ends itself.
        for (qsizetype i = 0; i < text.size();) {
            const char32_t c = QStringView(text).mid(i).toUcs4().first();
            const qsizetype next = i + (QChar::requiresSurrogates(c) ? 2 : 1);
            const QChar::Category kind = QChar::category(c);
            if (kind != QChar::Separator_Space && kind != QChar::Other_Format && kind != QChar::Mark_NonSpacing) {
                const double from = g.TextWidth(text.left(i)), to = g.TextWidth(text.left(next));
                EXPECT_GT(to - from, 1) << QString::fromUcs4(&c, 1).toStdString() << " takes no room";
                EXPECT_GE(ink(QRectF(cell->box.left() + from, top, to - from, cell->lineHeight)), 4)
                    << QString::fromUcs4(&c, 1).toStdString() << " in " << text.toStdString() << " prints as nothing";
            }
            i = next;
        }
    }
    // A row of characters that no font has is a row of boxes, as wide as they are, wrapped
    // inside the column.
    const platform::ReportItem* boxes = item(page, QStringLiteral("fldMedication"), int(medications.size()));
    ASSERT_TRUE(boxes);
    EXPECT_EQ(boxes->lines.join(QString()), QString(40, QChar(0x25A1)));
    EXPECT_GE(boxes->lines.size(), 2);
    for (const QString& line : boxes->lines) {
        EXPECT_LE(g.TextWidth(line), boxes->box.width());
        EXPECT_GT(g.TextWidth(line), boxes->box.width() * 0.75);
    }
}
