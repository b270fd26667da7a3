#include "PrintingTestTools.h"

#include "platform/core/Clock.h"
#include "platform/core/RuntimeException.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/RowSet.h"
#include "platform/database/SQLiteDatabase.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/TextLayoutWork.h"
#include "platform/printing/PDFDocument.h"
#include "platform/printing/Report.h"
#include "platform/printing/ReportDateLabel.h"
#include "platform/printing/ReportField.h"
#include "platform/printing/ReportLabel.h"
#include "platform/printing/ReportLineShape.h"
#include "platform/printing/ReportPageNumberLabel.h"
#include "support/PdfTools.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;
using printingtest::ListDataset;

namespace {

// A report shaped like the readings report: a page header 0.77 in with a title, the run's
// date and a rule; a body band 0.23 in with two fields and a rule; a page footer 0.6 in with
// the page number.
class SmallReport : public Report {
public:
    SmallReport() : Report(Unit::Inches) {
        title = std::make_shared<ReportLabel>(QStringLiteral("lblTitle"));
        title->Left = 0.8, title->Top = 0.3, title->Width = 2, title->Height = 0.14;
        title->Text = QStringLiteral("Tidemark Report:");
        title->TextFont = QStringLiteral("Helvetica");
        title->TextSize = 16;
        title->Bold = true;
        title->SetReport(this);
        date = std::make_shared<ReportDateLabel>(QStringLiteral("dlDate"));
        date->Left = 3, date->Top = 0.3, date->Width = 2, date->Height = 0.14;
        date->DateStyle = ReportDateLabel::SQLDate;
        date->SetReport(this);
        auto headRule = std::make_shared<ReportLineShape>(QStringLiteral("LineShape1"));
        headRule->X1 = 0.74, headRule->Y1 = 0.56, headRule->X2 = 7.25, headRule->Y2 = 0.56;

        when = std::make_shared<ReportField>(QStringLiteral("fldDateTime"));
        when->DataField = QStringLiteral("DateTime");
        when->Left = 0.82, when->Top = 0.05, when->Width = 1, when->Height = 0.14;
        reading = std::make_shared<ReportField>(QStringLiteral("fldReading"));
        reading->DataField = QStringLiteral("Reading");
        reading->Left = 1.94, reading->Top = 0.05, reading->Width = 0.75, reading->Height = 0.14;
        reading->TextAlign = ReportLabel::AlignCenter;
        auto bodyRule = std::make_shared<ReportLineShape>(QStringLiteral("LineShape23"));
        bodyRule->X1 = 0.75, bodyRule->Y1 = 0.23, bodyRule->X2 = 7.25, bodyRule->Y2 = 0.23;

        page = std::make_shared<ReportPageNumberLabel>(QStringLiteral("PageNumberLabel1"));
        page->Text = QStringLiteral("Page {page} of {pages}");
        page->Left = 5.99, page->Top = 0.1, page->Width = 1.2, page->Height = 0.14;

        auto header = std::make_shared<ReportSection>(QStringLiteral("PageHeader"));
        header->Height = 0.77;
        header->AddControl(title);
        header->AddControl(date);
        header->AddControl(headRule);
        body = std::make_shared<ReportSection>(QStringLiteral("Body"));
        body->Height = 0.23;
        body->AddControl(when);
        body->AddControl(reading);
        body->AddControl(bodyRule);
        auto footer = std::make_shared<ReportSection>(QStringLiteral("PageFooter"));
        footer->Height = 0.6;
        footer->AddControl(page);
        printingtest::setSections(*this, header, body, footer);
    }

    std::shared_ptr<ReportLabel> title;
    std::shared_ptr<ReportDateLabel> date;
    std::shared_ptr<ReportField> when, reading;
    std::shared_ptr<ReportPageNumberLabel> page;
    std::shared_ptr<ReportSection> body;
};

ListDataset readings(int count) {
    QList<QStringList> rows;
    for (int i = 0; i < count; ++i)
        rows << QStringList{QStringLiteral("2025-05-%1 08:%2")
                                .arg(1 + i / 60, 2, 10, QLatin1Char('0'))
                                .arg(i % 60, 2, 10, QLatin1Char('0')),
                            QString::number(100 + i)};
    return ListDataset({QStringLiteral("DateTime"), QStringLiteral("Reading")}, rows);
}

const ReportItem* findItem(const ReportPage& page, const QString& control, int occurrence = 0) {
    for (const ReportItem& item : page.items)
        if (item.control == control && occurrence-- == 0)
            return &item;
    return nullptr;
}

class ReportRun : public ::testing::Test {
protected:
    void SetUp() override { Clock::setFixedNow(QDateTime(QDate(2025, 5, 30), QTime(14, 5, 9))); }
    void TearDown() override { Clock::clearFixedNow(); }
};

} // namespace

TEST_F(ReportRun, LaysRowsOutPageByPageWithHeaderAndFooterOnEach) {
    // 578 x 758 points: the body runs from 0.77 in (55.44 pt) to 758 - 0.6 in = 714.8 pt,
    // 659.36 pt, room for 39 bands of 0.23 in (16.56 pt). 100 rows: 39 + 39 + 22.
    SmallReport report;
    ListDataset rows = readings(100);
    ASSERT_TRUE(report.Run(rows, 578, 758)) << report.LastError().toStdString();
    const ReportDocument* document = report.Document();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->PageCount(), 3);

    const int rowsOnPage[] = {39, 39, 22};
    int row = 0;
    for (int p = 0; p < 3; ++p) {
        const ReportPage& page = document->Page(p);
        const ReportItem* title = findItem(page, QStringLiteral("lblTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text, QStringLiteral("Tidemark Report:"));
        EXPECT_NEAR(title->box.top(), 0.3 * 72, 1e-9);
        EXPECT_EQ(title->size, 16);
        EXPECT_TRUE(title->bold);
        EXPECT_EQ(findItem(page, QStringLiteral("dlDate"))->text, QStringLiteral("2025-05-30"));
        const ReportItem* footer = findItem(page, QStringLiteral("PageNumberLabel1"));
        ASSERT_NE(footer, nullptr);
        EXPECT_EQ(footer->text, QStringLiteral("Page %1 of 3").arg(p + 1));
        EXPECT_NEAR(footer->box.top(), 758 - 0.6 * 72 + 0.1 * 72, 1e-9);

        for (int band = 0; band < rowsOnPage[p]; ++band, ++row) {
            const ReportItem* reading = findItem(page, QStringLiteral("fldReading"), band);
            ASSERT_NE(reading, nullptr) << "page " << p + 1 << " band " << band;
            EXPECT_EQ(reading->text, QString::number(100 + row));
            EXPECT_NEAR(reading->box.top(), 0.77 * 72 + band * 0.23 * 72 + 0.05 * 72, 1e-9);
            EXPECT_NEAR(reading->box.left(), 1.94 * 72, 1e-9);
            EXPECT_EQ(reading->align, ReportLabel::AlignCenter);
            const ReportItem* rule = findItem(page, QStringLiteral("LineShape23"), band);
            EXPECT_NEAR(rule->line.y1(), 0.77 * 72 + (band + 1) * 0.23 * 72, 1e-9);
        }
        EXPECT_EQ(findItem(page, QStringLiteral("fldReading"), rowsOnPage[p]), nullptr);
    }
    EXPECT_EQ(row, 100);
}

TEST_F(ReportRun, BeforePrintingFillsLabelsEachTimeTheyPrint) {
    SmallReport report;
    int titles = 0, fields = 0;
    QString name = QStringLiteral("Ann");
    report.title->BeforePrinting = [&](ReportLabel& label) {
        ++titles;
        EXPECT_EQ(&label, report.title.get());
        label.Text = name;
    };
    // A field's handler sees the column's value and may change it.
    report.reading->BeforePrinting = [&](ReportLabel& label) {
        ++fields;
        label.Text = label.Text + QStringLiteral(" mg/dL");
    };
    ListDataset rows = readings(45);
    // The run lays out the first page; every further page is laid out as it is drawn.
    ASSERT_TRUE(report.Run(rows, 578, 758));
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(fields, 39);
    PDFDocument pdf(578, 758);
    report.Document()->Print(pdf.Graphics());
    EXPECT_EQ(titles, 2);
    EXPECT_EQ(fields, 45);
    EXPECT_EQ(findItem(report.Document()->Page(1), QStringLiteral("lblTitle"))->text, QStringLiteral("Ann"));
    EXPECT_EQ(findItem(report.Document()->Page(0), QStringLiteral("fldReading"))->text, QStringLiteral("100 mg/dL"));

    // A second run reads the handler's values anew.
    name.clear();
    ASSERT_TRUE(report.Run(rows, 578, 758));
    EXPECT_EQ(findItem(report.Document()->Page(0), QStringLiteral("lblTitle"))->text, QString());

    // A failing handler ends the run with its own error.
    report.reading->BeforePrinting = [](ReportLabel&) { throw RuntimeException(QStringLiteral("no name")); };
    try {
        report.Run(rows, 578, 758);
        FAIL() << "the handler's error was swallowed";
    } catch (const RuntimeException& error) {
        EXPECT_EQ(error.Message, QStringLiteral("no name"));
    }
    EXPECT_EQ(report.Document(), nullptr);

    // On a later page the handler's error comes from drawing that page.
    report.reading->BeforePrinting = [&](ReportLabel& label) {
        if (label.Text == QStringLiteral("140"))
            throw RuntimeException(QStringLiteral("row 41"));
    };
    ASSERT_TRUE(report.Run(rows, 578, 758));
    PDFDocument second(578, 758);
    EXPECT_THROW(report.Document()->Print(second.Graphics()), RuntimeException);
}

TEST_F(ReportRun, EdgesOfTheRowsAndThePage) {
    SmallReport report;
    // No rows: one page with its header and footer.
    ListDataset none = readings(0);
    ASSERT_TRUE(report.Run(none, 578, 758));
    ASSERT_EQ(report.Document()->PageCount(), 1);
    EXPECT_EQ(findItem(report.Document()->Page(0), QStringLiteral("PageNumberLabel1"))->text,
              QStringLiteral("Page 1 of 1"));
    EXPECT_EQ(findItem(report.Document()->Page(0), QStringLiteral("fldReading")), nullptr);

    // Exactly a page full, then one more.
    ListDataset full = readings(39);
    ASSERT_TRUE(report.Run(full, 578, 758));
    EXPECT_EQ(report.Document()->PageCount(), 1);
    ListDataset over = readings(40);
    ASSERT_TRUE(report.Run(over, 578, 758));
    EXPECT_EQ(report.Document()->PageCount(), 2);

    // A page with no room for the header, the footer and one band.
    ASSERT_FALSE(report.Run(over, 578, 0.77 * 72 + 0.6 * 72 + 0.2 * 72));
    EXPECT_FALSE(report.LastError().isEmpty());
    EXPECT_EQ(report.Document(), nullptr);
    ASSERT_TRUE(report.Run(over, 578, 0.77 * 72 + 0.6 * 72 + 0.23 * 72));
    EXPECT_EQ(report.Document()->PageCount(), 40);

    // A column the rows do not have ends the run with the rows' own error.
    report.reading->DataField = QStringLiteral("Glucose");
    EXPECT_THROW(report.Run(full, 578, 758), RuntimeException);

    // Settings the engine does not print raise rather than print something else.
    report.reading->DataField = QStringLiteral("Reading");
    report.reading->OutputFormat = QStringLiteral("#,##0");
    EXPECT_THROW(report.Run(full, 578, 758), UnsupportedOperationException);
}

// A label that can grow keeps its size and every word: its text wraps inside the box's width
// (a word wider than the box by itself is broken inside it), the box and its band grow by a
// line for each further line, what lies below moves down and rules that reach past the box
// stretch; pages break between bands, a band that does not fit going whole onto the next page.
TEST_F(ReportRun, LabelsThatCanGrowWrapAndGrowTheirBandWhichBreaksWholeOntoTheNextPage) {
    SmallReport report;
    report.reading->CanGrow = true;
    report.reading->TextSize = 7;
    report.reading->TextFont = QStringLiteral("Helvetica");
    report.title->CanGrow = true;
    report.title->Text = QStringLiteral("Tidemark Report: Maria-Fernanda Gonzalez de la Cruz Villanueva");
    auto columnRule = std::make_shared<ReportLineShape>(QStringLiteral("LineShape13"));
    columnRule->X1 = 1.90, columnRule->Y1 = 0.01, columnRule->X2 = 1.90, columnRule->Y2 = 0.25;
    report.body->AddControl(columnRule);

    const QString regimen = QStringLiteral("Metformin XR 750 mg, Empagliflozin 10 mg, Sitagliptin 100 mg");
    const QString word = QStringLiteral("Dapagliflozinpropanediolmonohydrate");
    QList<QStringList> list;
    for (int i = 0; i < 60; ++i)
        list << QStringList{QStringLiteral("row %1").arg(i), i % 4 == 1 ? regimen : i == 6 ? word : QString::number(i)};
    ListDataset rows({QStringLiteral("DateTime"), QStringLiteral("Reading")}, list);
    ASSERT_TRUE(report.Run(rows, 578, 758)) << report.LastError().toStdString();
    ReportDocument* document = report.Document();
    ASSERT_TRUE(document);

    PDFDocument pdf(578, 758);
    Graphics g = pdf.Graphics();
    g.FontName = QStringLiteral("Helvetica");
    g.FontSize = 7;
    const double line = g.TextHeight();
    const double box = 0.75 * 72;

    // The header grows with its title: its rule moves down by the title's further lines.
    const ReportPage& first = document->Page(0);
    const ReportItem* title = findItem(first, QStringLiteral("lblTitle"));
    ASSERT_TRUE(title);
    ASSERT_GE(title->lines.size(), 2);
    EXPECT_EQ(title->lines.join(QLatin1Char(' ')), report.title->Text);
    g.FontSize = 16, g.Bold = true;
    const double headerGrowth = (title->lines.size() - 1) * g.TextHeight();
    g.FontSize = 7, g.Bold = false;
    EXPECT_NEAR(findItem(first, QStringLiteral("LineShape1"))->line.y1(), 0.56 * 72 + headerGrowth, 1e-6);
    EXPECT_NEAR(findItem(first, QStringLiteral("fldDateTime"))->box.top(), 0.82 * 72 + headerGrowth, 1e-6);

    const double footerTop = 758 - 0.6 * 72;
    int row = 0;
    for (int p = 0; p < document->PageCount(); ++p) {
        const ReportPage& page = document->Page(p);
        double top = 0.77 * 72 + headerGrowth;
        double lastBottom = top;
        for (int band = 0; findItem(page, QStringLiteral("fldReading"), band); ++band, ++row) {
            const ReportItem* value = findItem(page, QStringLiteral("fldReading"), band);
            const ReportItem* when = findItem(page, QStringLiteral("fldDateTime"), band);
            const ReportItem* rule = findItem(page, QStringLiteral("LineShape23"), band);
            EXPECT_EQ(when->text, QStringLiteral("row %1").arg(row));
            const QString text = list[row][1];
            EXPECT_EQ(value->text, text);
            // Every word whole, each line inside the box.
            ASSERT_FALSE(value->lines.isEmpty());
            EXPECT_EQ(value->lines.join(text == word ? QString() : QStringLiteral(" ")), text) << row;
            for (const QString& l : value->lines)
                EXPECT_LE(g.TextWidth(l), box) << l.toStdString();
            EXPECT_EQ(value->lines.size() > 1, text == regimen || text == word) << row;
            // The band grows by the further lines; the field beside keeps its place, the rule
            // below moves down, and the band's top is the last band's bottom.
            const double growth = (value->lines.size() - 1) * line;
            EXPECT_NEAR(value->box.height(), 0.14 * 72 + growth, 1e-6);
            EXPECT_NEAR(when->box.top(), top + 0.05 * 72, 1e-6);
            EXPECT_NEAR(value->box.top(), top + 0.05 * 72, 1e-6);
            EXPECT_NEAR(rule->line.y1(), top + 0.23 * 72 + growth, 1e-6);
            const ReportItem* column = findItem(page, QStringLiteral("LineShape13"), band);
            EXPECT_NEAR(column->line.y1(), top + 0.01 * 72, 1e-6);
            EXPECT_NEAR(column->line.y2(), top + 0.25 * 72 + growth, 1e-6);
            EXPECT_LE(rule->line.y1(), footerTop + 1e-6) << "row " << row << " runs into the footer";
            lastBottom = top + 0.23 * 72 + growth;
            top = lastBottom;
        }
        // The next row did not fit below the last one.
        if (p + 1 < document->PageCount()) {
            const double next =
                0.23 * 72 + findItem(document->Page(p + 1), QStringLiteral("fldReading"))->box.height() - 0.14 * 72;
            EXPECT_GT(lastBottom + next, footerTop) << "page " << p + 1 << " had room for row " << row;
        }
    }
    EXPECT_EQ(row, 60);
    EXPECT_GE(document->PageCount(), 2);
}

// A band taller than the page's body goes over as many pages as it takes, split between the
// lines of its texts: each line of each text on exactly one page, in order, whatever the texts'
// line heights, each part ruled as a band of its own, and nothing reaching into the footer. A
// label that cannot grow prints on every part.
TEST_F(ReportRun, ABandTallerThanAPageIsSplitBetweenTheLinesOfItsTexts) {
    SmallReport report;
    report.when->CanGrow = true;
    report.when->TextSize = 7;
    report.reading->CanGrow = true;
    report.reading->TextSize = 12;
    auto columnRule = std::make_shared<ReportLineShape>(QStringLiteral("LineShape13"));
    columnRule->X1 = 1.90, columnRule->Y1 = 0.01, columnRule->X2 = 1.90, columnRule->Y2 = 0.25;
    report.body->AddControl(columnRule);
    auto fixed = std::make_shared<ReportLabel>(QStringLiteral("lblFixed"));
    fixed->Left = 5, fixed->Top = 0.05, fixed->Width = 1, fixed->Height = 0.14;
    fixed->Text = QStringLiteral("mg/dL");
    report.body->AddControl(fixed);

    QString words, word;
    for (int i = 1; words.size() < 3000; ++i)
        words += QStringLiteral("w%1 ").arg(i);
    words = words.trimmed();
    for (int i = 0; word.size() < 2500; ++i)
        word += QString::number(i % 10) + QChar(u'a' + char16_t(i % 26));
    ListDataset rows({QStringLiteral("DateTime"), QStringLiteral("Reading")},
                     {{QStringLiteral("before"), QStringLiteral("1")},
                      {words, word},
                      {QStringLiteral("after"), QStringLiteral("2")}});
    ASSERT_TRUE(report.Run(rows, 578, 758)) << report.LastError().toStdString();
    ReportDocument* document = report.Document();
    ASSERT_GE(document->PageCount(), 3);

    const double footerTop = 758 - 0.6 * 72;
    QStringList whenLines, readingLines;
    for (int p = 0; p < document->PageCount(); ++p) {
        const ReportPage& page = document->Page(p);
        for (int band = 0; findItem(page, QStringLiteral("fldReading"), band); ++band) {
            const ReportItem* when = findItem(page, QStringLiteral("fldDateTime"), band);
            const ReportItem* reading = findItem(page, QStringLiteral("fldReading"), band);
            if (when->text != QStringLiteral("before") && when->text != QStringLiteral("after")) {
                whenLines << when->lines;
                readingLines << reading->lines;
            }
            const ReportItem* rule = findItem(page, QStringLiteral("LineShape23"), band);
            const ReportItem* column = findItem(page, QStringLiteral("LineShape13"), band);
            ASSERT_TRUE(rule && column) << "page " << p + 1;
            const ReportItem* unit = findItem(page, QStringLiteral("lblFixed"), band);
            ASSERT_TRUE(unit) << "page " << p + 1;
            EXPECT_EQ(unit->text, QStringLiteral("mg/dL"));
            EXPECT_NEAR(unit->box.top(), when->box.top(), 1e-6) << "page " << p + 1;
            EXPECT_LE(std::max(when->box.bottom(), reading->box.bottom()), rule->line.y1() + 1e-6);
            EXPECT_LE(rule->line.y1(), footerTop + 1e-6) << "page " << p + 1;
            EXPECT_NEAR(column->line.y2(), rule->line.y1() + 0.02 * 72, 1e-6) << "page " << p + 1;
        }
    }
    whenLines.removeAll(QString());
    readingLines.removeAll(QString());
    EXPECT_EQ(whenLines.join(QLatin1Char(' ')), words);
    EXPECT_EQ(readingLines.join(QString()), word);
    const QStringList last = document->pageTexts(document->PageCount() - 1);
    EXPECT_TRUE(last.contains(QStringLiteral("after")));
    EXPECT_TRUE(document->pageTexts(0).contains(QStringLiteral("before")));
}

// A page header or footer that grows takes at most a quarter of the page: its texts keep the
// lines that fit, the last ending in an ellipsis, and the rows keep their room. A band part
// that still has no room on a page (a note under a repeated text on a page as short as the
// design) ends the run rather than printing past the footer.
TEST_F(ReportRun, AHeaderOrFooterThatGrowsTakesAtMostAQuarterOfThePage) {
    QString longText;
    while (longText.size() < 1149)
        longText += QStringLiteral("Maria-Fernanda Gonzalez ");
    struct Case {
        bool longTitle, longFooter;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "title " << c.longTitle << ", footer " << c.longFooter);
        SmallReport report;
        report.title->CanGrow = report.page->CanGrow = true;
        if (c.longTitle)
            report.title->Text = longText;
        if (c.longFooter)
            report.page->Text = longText + QStringLiteral(" {page}");
        ListDataset rows = readings(60);
        ASSERT_TRUE(report.Run(rows, 578, 758)) << report.LastError().toStdString();
        const ReportPage& page = report.Document()->Page(0);
        const ReportItem* title = findItem(page, QStringLiteral("lblTitle"));
        const ReportItem* footer = findItem(page, QStringLiteral("PageNumberLabel1"));
        for (const ReportItem* cut : {c.longTitle ? title : nullptr, c.longFooter ? footer : nullptr}) {
            if (!cut)
                continue;
            ASSERT_GE(cut->lines.size(), 2);
            EXPECT_TRUE(cut->lines.last().endsWith(QChar(0x2026))) << cut->lines.last().toStdString();
            // The lines before it are the text's beginning, whole.
            QString kept = cut->lines.mid(0, cut->lines.size() - 1).join(QString());
            EXPECT_TRUE(QString(longText).remove(QLatin1Char(' ')).startsWith(kept.remove(QLatin1Char(' '))));
        }
        const double headerBottom = findItem(page, QStringLiteral("LineShape1"))->line.y1() + (0.77 - 0.56) * 72;
        EXPECT_LE(headerBottom, 758 / 4.0 + 1e-6);
        EXPECT_GE(footer->box.top() - 0.1 * 72, 758 * 3 / 4.0 - 1e-6);
        // Every row on a page, between the header and the footer.
        int printed = 0;
        for (int p = 0; p < report.Document()->PageCount(); ++p) {
            const ReportPage& each = report.Document()->Page(p);
            const double footerTop = findItem(each, QStringLiteral("PageNumberLabel1"))->box.top() - 0.1 * 72;
            for (int band = 0; const ReportItem* rule = findItem(each, QStringLiteral("LineShape23"), band); ++band) {
                EXPECT_LE(rule->line.y1(), footerTop + 1e-6) << "page " << p + 1;
                ++printed;
            }
        }
        EXPECT_EQ(printed, 60);
    }

    SmallReport report;
    report.when->CanGrow = report.reading->CanGrow = true;
    report.when->ContinuedNote = QStringLiteral("(continued)");
    ListDataset rows({QStringLiteral("DateTime"), QStringLiteral("Reading")}, {{QStringLiteral("now"), longText}});
    EXPECT_FALSE(report.Run(rows, 578, (0.77 + 0.6 + 0.23) * 72));
    EXPECT_FALSE(report.LastError().isEmpty());
    EXPECT_EQ(report.Document(), nullptr);
    report.when->ContinuedNote.clear();
    EXPECT_TRUE(report.Run(rows, 578, (0.77 + 0.6 + 0.23) * 72)) << report.LastError().toStdString();
}

// One word as long as a field can hold wraps with no more work than the same length in words:
// each character goes through Qt's text layout about once, and the word's lines are broken
// anywhere rather than between words, where Qt would look for the word's end again for every
// line (fitting each line by measuring the rest of the word again once made it take the square
// of its length; bench/ times both).
TEST_F(ReportRun, WrappingOneLongWordLaysEachCharacterOutAboutOnce) {
    for (const bool oneWord : {false, true}) {
        SCOPED_TRACE(oneWord ? "one word" : "words");
        QString text;
        for (int i = 0; text.size() < 32767; ++i)
            text += oneWord ? QStringLiteral("mg") : QStringLiteral("mg ");
        text.truncate(32767);
        SmallReport report;
        report.reading->CanGrow = true;
        ListDataset rows({QStringLiteral("DateTime"), QStringLiteral("Reading")}, {{QStringLiteral("now"), text}});
        const detail::TextLayoutWork before = detail::textLayoutWork();
        ASSERT_TRUE(report.Run(rows, 578, 758));
        const detail::TextLayoutWork after = detail::textLayoutWork();
        const qint64 betweenWords = after.betweenWords - before.betweenWords;
        const qint64 anywhere = after.anywhere - before.anywhere;
        EXPECT_GE(betweenWords + anywhere, text.size());
        EXPECT_LE(betweenWords + anywhere, text.size() + 100);
        // A line of the field holds fewer than 100 characters.
        EXPECT_LE(oneWord ? betweenWords : anywhere, oneWord ? 100 : 0);

        QString printed;
        for (int p = 0; p < report.Document()->PageCount(); ++p)
            printed += findItem(report.Document()->Page(p), QStringLiteral("fldReading"))->lines.join(QString());
        EXPECT_EQ(printed.remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
    }
}

TEST_F(ReportRun, UnitsDateStylesAndTheWeakReportReference) {
    struct UnitCase {
        Report::Unit unit;
        double value;
        double points;
    };
    for (const UnitCase& c :
         {UnitCase{Report::Unit::Points, 72, 72}, UnitCase{Report::Unit::Inches, 1, 72},
          UnitCase{Report::Unit::Centimeters, 2.54, 72}, UnitCase{Report::Unit::Millimeters, 25.4, 72}}) {
        Report report(c.unit);
        auto label = std::make_shared<ReportDateLabel>(QStringLiteral("dl"));
        label->Left = c.value;
        auto header = std::make_shared<ReportSection>(QStringLiteral("PageHeader"));
        header->AddControl(label);
        report.AddHeader(header);
        ListDataset rows = readings(0);
        struct StyleCase {
            int style;
            QString text;
        };
        for (const StyleCase& s : {StyleCase{ReportDateLabel::SQLDate, QStringLiteral("2025-05-30")},
                                   StyleCase{ReportDateLabel::SQLDateTime, QStringLiteral("2025-05-30 14:05:09")},
                                   StyleCase{ReportDateLabel::ShortDate,
                                             QLocale::system().toString(QDate(2025, 5, 30), QLocale::ShortFormat)},
                                   StyleCase{ReportDateLabel::LongDate,
                                             QLocale::system().toString(QDate(2025, 5, 30), QLocale::LongFormat)}}) {
            label->DateStyle = s.style;
            ASSERT_TRUE(report.Run(rows, 578, 758));
            const ReportItem* item = findItem(report.Document()->Page(0), QStringLiteral("dl"));
            EXPECT_EQ(item->text, s.text);
            EXPECT_NEAR(item->box.left(), c.points, 1e-9);
        }
    }

    auto label = std::make_shared<ReportLabel>(QStringLiteral("lbl"));
    {
        SmallReport report;
        label->SetReport(&report);
        EXPECT_EQ(label->Report(), &report);
        EXPECT_EQ(report.title->Report(), &report);
    }
    EXPECT_EQ(label->Report(), nullptr);
    EXPECT_THROW(SmallReport().AddGroup(std::make_shared<ReportGroup>(QStringLiteral("second"))),
                 UnsupportedOperationException);
}

TEST_F(ReportRun, PagesDrawnIntoAPDFWithAPageAfterThem) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    SmallReport report;
    ListDataset rows = readings(100);
    PDFDocument pdf(578, 758);
    pdf.Title = QStringLiteral("Tidemark PDF Report");
    pdf.Author = QStringLiteral("Tidemark");
    ASSERT_TRUE(report.Run(rows, pdf));
    Graphics& g = pdf.Graphics();
    report.Document()->Print(g);
    // What a caller adds after the report lands on the page after its last.
    g.NextPage();
    g.FontSize = 16;
    g.DrawText(QStringLiteral("Summary Statistics"), 50, 494);
    pdf.Save(path);

    const auto info = testsupport::pdfInfo(path);
    EXPECT_EQ(info.value(QStringLiteral("Pages")), QStringLiteral("4"));
    EXPECT_EQ(info.value(QStringLiteral("Page size")), QStringLiteral("578 x 758 pts"));
    const QStringList pages = testsupport::pdfPageTexts(path);
    ASSERT_EQ(pages.size(), 4);
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Tidemark Report:"))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("2025-05-30"))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Page %1 of 3").arg(p + 1))) << p;
    }
    // Each band is one line of text: the date-time, then the reading.
    EXPECT_EQ(testsupport::words(pages[0]).mid(3, 3),
              (QStringList{QStringLiteral("2025-05-01"), QStringLiteral("08:00"), QStringLiteral("100")}));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("138"))); // the 39th row
    EXPECT_FALSE(pages[0].contains(QStringLiteral("139")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("139")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("199")));
    EXPECT_EQ(pages[3].trimmed(), QStringLiteral("Summary Statistics"));
}

TEST_F(ReportRun, RunsOverARowSetFromItsFirstRow) {
    SQLiteDatabase db; // in memory
    db.Connect();
    db.ExecuteSQL(QStringLiteral("CREATE TABLE Readings (ID INTEGER PRIMARY KEY, DateTime TEXT, Reading INTEGER)"));
    db.ExecuteSQL(QStringLiteral("INSERT INTO Readings (DateTime, Reading) VALUES ('2025-05-01 07:30', 98), "
                                 "('2025-05-01 12:10', NULL), ('2025-05-02 07:45', 131)"));
    auto rows = db.SelectSQL(QStringLiteral("SELECT * FROM Readings ORDER BY DateTime"));
    ASSERT_NE(rows, nullptr);
    rows->MoveToLastRow(); // a cursor moved on by someone else: the report still starts at the first row

    SmallReport report;
    PDFDocument pdf(578, 758);
    ASSERT_TRUE(report.Run(*rows, pdf));
    const ReportPage& page = report.Document()->Page(0);
    EXPECT_EQ(findItem(page, QStringLiteral("fldDateTime"), 0)->text, QStringLiteral("2025-05-01 07:30"));
    EXPECT_EQ(findItem(page, QStringLiteral("fldReading"), 0)->text, QStringLiteral("98"));
    EXPECT_EQ(findItem(page, QStringLiteral("fldReading"), 1)->text, QString()); // a null value prints nothing
    EXPECT_EQ(findItem(page, QStringLiteral("fldReading"), 2)->text, QStringLiteral("131"));
    EXPECT_EQ(findItem(page, QStringLiteral("fldReading"), 3), nullptr);

    report.reading->DataField = QStringLiteral("Glucose");
    EXPECT_THROW(report.Run(*rows, pdf), DatabaseException);

    auto none = db.SelectSQL(QStringLiteral("SELECT * FROM Readings WHERE Reading > 1000"));
    report.reading->DataField = QStringLiteral("Reading");
    ASSERT_TRUE(report.Run(*none, pdf));
    EXPECT_EQ(report.Document()->PageCount(), 1);
    EXPECT_EQ(findItem(report.Document()->Page(0), QStringLiteral("fldReading")), nullptr);
}
