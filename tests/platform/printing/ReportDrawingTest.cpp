// The report engine's drawing, checked against the plainest drawing of the same pages: one
// QPdfWriter and one painter, each item drawn as it comes with its own font and pen. Both PDFs
// are rendered at 72 dpi (pdftoppm) and read back word by word with their boxes (pdftotext
// -bbox); they must be the same, so however the engine saves work, the pages look as drawn
// item by item.
#include "PrintingTestTools.h"

#include "platform/core/Clock.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/SystemFont.h"
#include "platform/printing/PDFDocument.h"
#include "platform/printing/Report.h"
#include "platform/printing/ReportDateLabel.h"
#include "platform/printing/ReportField.h"
#include "platform/printing/ReportLabel.h"
#include "platform/printing/ReportLineShape.h"
#include "platform/printing/ReportPageNumberLabel.h"
#include "support/PdfTools.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;
using printingtest::ListDataset;

namespace {

// Builds a label in the report's units with the Helvetica face and the given size, weight and
// alignment. Section code holds it through the shared pointer.
std::shared_ptr<ReportLabel> label(const QString& name, double left, double top, double width, double height,
                                   const QString& text, double size, bool bold, int align) {
    auto l = std::make_shared<ReportLabel>(name);
    l->Left = left, l->Top = top, l->Width = width, l->Height = height;
    l->Text = text;
    l->TextFont = QStringLiteral("Helvetica");
    l->TextSize = size;
    l->Bold = bold;
    l->TextAlign = align;
    return l;
}

// Builds a rule from (x1, y1) to (x2, y2). Pen width and colour stay at the shape's own values
// unless the caller sets them, as DrawnReport does for LineShape1.
std::shared_ptr<ReportLineShape> line(const QString& name, double x1, double y1, double x2, double y2) {
    auto l = std::make_shared<ReportLineShape>(name);
    l->X1 = x1, l->Y1 = y1, l->X2 = x2, l->Y2 = y2;
    return l;
}

// Names the field "fld" plus the column, so "Reading" gives fldReading, and binds it to that
// column. Every field sits 0.05 in down its band, 0.14 in high, in Helvetica 7.
std::shared_ptr<ReportField> field(const QString& column, double left, double width, int align) {
    auto f = std::make_shared<ReportField>(QStringLiteral("fld") + column);
    f->DataField = column;
    f->Left = left, f->Top = 0.05, f->Width = width, f->Height = 0.14;
    f->TextFont = QStringLiteral("Helvetica");
    f->TextSize = 7;
    f->TextAlign = align;
    return f;
}

// Every kind of item the engine draws: texts of several faces, sizes, alignments and colours,
// an underlined one, one in the drawing context's own face, a filled label, rules of two pen
// sizes, the run's date and the page numbers. Every text fits its box, so the engine draws each
// at its own size, as the plain drawing does.
class DrawnReport : public Report {
public:
    // Every position below is in inches, so the 0.77 in header is 55.44 points and each 0.23 in
    // band is 16.56 points.
    DrawnReport() : Report(Unit::Inches) {
        auto header = std::make_shared<ReportSection>(QStringLiteral("PageHeader"));
        header->Height = 0.77;
        auto title = label(QStringLiteral("lblTitle"), 0.8, 0.3, 1.5, 0.15, QStringLiteral("Tidemark Report:"), 9.3,
                           true, ReportLabel::AlignLeft);
        title->Underline = true;
        header->AddControl(title);
        auto date = std::make_shared<ReportDateLabel>(QStringLiteral("dlDate"));
        date->Left = 5, date->Top = 0.3, date->Width = 2.2, date->Height = 0.15;
        date->DateStyle = ReportDateLabel::SQLDateTime;
        date->TextSize = 9;
        date->Italic = true;
        date->TextAlign = ReportLabel::AlignRight;
        header->AddControl(date); // no face of its own: the context's
        auto head = label(QStringLiteral("lblReading"), 1.90, 0.59, 0.89, 0.14, QStringLiteral("Reading (mg/dL)"), 7,
                          true, ReportLabel::AlignCenter);
        // The back colour gives this label a Fill item under its text, which drawPlainly paints
        // with fillRect before the text.
        head->HasBackColor = true;
        head->BackColor = QColor(220, 230, 240);
        head->TextColor = QColor(0, 0, 128);
        header->AddControl(head);
        header->AddControl(label(QStringLiteral("lblDateTime"), 0.78, 0.59, 1.0, 0.14, QStringLiteral("Date and Time"),
                                 7, true, ReportLabel::AlignLeft));
        header->AddControl(label(QStringLiteral("lblMedication"), 3.32, 0.59, 1.3, 0.14, QStringLiteral("Medication"),
                                 7, true, ReportLabel::AlignLeft));
        header->AddControl(line(QStringLiteral("LineShape7"), 0.74, 0.56, 7.25, 0.56));
        auto thick = line(QStringLiteral("LineShape1"), 0.74, 0.5, 7.25, 0.5);
        // The 2-wide pen exercises drawPlainly's half-pen offset, which shifts this rule by 1
        // point each way.
        thick->PenWidth = 2;
        thick->LineColor = QColor(128, 0, 0);
        header->AddControl(thick);

        auto body = std::make_shared<ReportSection>(QStringLiteral("Body"));
        body->Height = 0.23;
        body->AddControl(field(QStringLiteral("DateTime"), 0.82, 1.0, ReportLabel::AlignLeft));
        body->AddControl(field(QStringLiteral("Reading"), 1.94, 0.75, ReportLabel::AlignCenter));
        body->AddControl(field(QStringLiteral("Medication"), 3.38, 1.25, ReportLabel::AlignRight));
        // Six column rules run from 0.01 to 0.25 in, past the band's 0.23 in height, so they
        // overlap the next band's rules.
        for (const double x : {0.74, 1.90, 2.79, 3.30, 4.68, 7.25})
            body->AddControl(line(QStringLiteral("rule"), x, 0.01, x, 0.25));
        // The band's bottom rule sits at exactly the band height, 0.23 in.
        body->AddControl(line(QStringLiteral("LineShape23"), 0.75, 0.23, 7.25, 0.23));

        auto footer = std::make_shared<ReportSection>(QStringLiteral("PageFooter"));
        footer->Height = 0.6;
        auto page = std::make_shared<ReportPageNumberLabel>(QStringLiteral("PageNumberLabel1"));
        // {page} and {pages} are filled in per page, giving "Page 1 of 3" on the first of three
        // pages.
        page->Text = QStringLiteral("Page {page} of {pages}");
        page->Left = 5.99, page->Top = 0.1, page->Width = 1.2, page->Height = 0.14;
        page->TextFont = QStringLiteral("Helvetica");
        page->TextSize = 7;
        // With bottom alignment, drawPlainly puts the text's top one font height above the box
        // bottom.
        page->VerticalAlign = ReportLabel::AlignBottom;
        footer->AddControl(page);

        printingtest::setSections(*this, header, body, footer);
    }
};

// Rows carry three columns. For i = 30 the date is "2025-05-02 06:30:00" (day 1 + 30/24, hour 30 %
// 24, minute 210 % 60) and the reading is 70 + 390 % 150 = 160. The medication cycles through four
// values, the first of them empty.
ListDataset rows(int count) {
    const QStringList medications = {QString(), QStringLiteral("Metformin 500 mg"), QStringLiteral("Insulin"),
                                     QStringLiteral("Glipizide 5 mg")};
    QList<QStringList> list;
    for (int i = 0; i < count; ++i)
        list << QStringList{QStringLiteral("2025-05-%1 %2:%3:00")
                                .arg(1 + i / 24, 2, 10, QLatin1Char('0'))
                                .arg(i % 24, 2, 10, QLatin1Char('0'))
                                .arg(i * 7 % 60, 2, 10, QLatin1Char('0')),
                            QString::number(70 + i * 13 % 150), medications[i % medications.size()]};
    return ListDataset({QStringLiteral("DateTime"), QStringLiteral("Reading"), QStringLiteral("Medication")}, list);
}

// The pages drawn the plain way: each item with the font, pen and position it asks for, on
// one painter that is never saved, restored or clipped.
void drawPlainly(const ReportDocument& document, const QString& path) {
    // At 72 dpi one unit of an item's coordinates is one point and one device unit of the writer.
    QPdfWriter writer(path);
    writer.setResolution(72);
    // The page size is exact in points with zero margins, so item coordinates map straight onto
    // the page with no offset.
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(document.PageWidth(), document.PageHeight()), QPageSize::Point,
                                               QString(), QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // newPage is called before every page but the first, so the plain PDF has as many pages as the
    // document.
    for (int p = 0; p < document.PageCount(); ++p) {
        if (p > 0)
            writer.newPage();
        for (const ReportItem& item : document.Page(p).items) {
            switch (item.kind) {
            case ReportItem::Kind::Fill:
                painter.fillRect(item.box, item.color);
                break;
            case ReportItem::Kind::Line: {
                QPen pen(item.color);
                pen.setWidthF(item.pen);
                pen.setCapStyle(Qt::SquareCap);
                pen.setJoinStyle(Qt::MiterJoin);
                painter.setPen(pen);
                // Both ends move right and down by half the pen width. A rule at y 36 with pen 2
                // is drawn at y 37.
                const double off = item.pen / 2;
                painter.drawLine(item.line.translated(off, off));
                break;
            }
            case ReportItem::Kind::Text: {
                // An empty text draws nothing; every fourth row's empty Medication value reaches
                // this case.
                if (item.text.isEmpty())
                    break;
                QFont font = QGuiApplication::font();
                // An empty face, as on the date label, falls back to systemFontFamily.
                font.setFamily(item.font.isEmpty() ? systemFontFamily() : item.font);
                font.setPointSizeF(item.size); // one point a pixel at 72 dpi
                font.setBold(item.bold);
                font.setItalic(item.italic);
                font.setUnderline(item.underline);
                // Metrics taken against the writer measure widths and heights in the same 72-dpi
                // units as the boxes.
                const QFontMetricsF metrics(font, &writer);
                const double width = metrics.horizontalAdvance(item.text);
                double x = item.box.left();
                // With a box from 100 to 150 and a text 20 wide, centring gives x = 125 - 10 = 115
                // and right alignment gives x = 150 - 20 = 130; left alignment keeps 100.
                if (item.align == ReportLabel::AlignCenter)
                    x = item.box.center().x() - width / 2;
                else if (item.align == ReportLabel::AlignRight)
                    x = item.box.right() - width;
                // The text's line height, not the box, decides the vertical place. The baseline is
                // then that top plus the ascent.
                double top = item.box.top();
                if (item.valign == ReportLabel::AlignMiddle)
                    top += (item.box.height() - metrics.height()) / 2;
                else if (item.valign == ReportLabel::AlignBottom)
                    top = item.box.bottom() - metrics.height();
                painter.setFont(font);
                painter.setPen(item.color);
                painter.drawText(QPointF(x, top + metrics.ascent()), item.text);
                break;
            }
            }
        }
    }
}

} // namespace

TEST(ReportDrawing, PagesLookAsEachItemDrawnPlainly) {
    // A fixed clock makes the date label's text the same whatever time the test runs.
    Clock::setFixedNow(QDateTime(QDate(2025, 5, 30), QTime(14, 5, 9)));
    QTemporaryDir dir;
    const QString engine = dir.filePath(QStringLiteral("engine.pdf"));
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));

    DrawnReport report;
    ListDataset data = rows(100);
    // The page is 578 x 758 points. With these section heights, 659.36 points of body hold 39
    // bands, so 100 rows fill pages of 39, 39 and 22, the three pages asserted below.
    PDFDocument pdf(578, 758);
    ASSERT_TRUE(report.Run(data, pdf));
    // Print must come before drawPlainly. The run lays out only the first page and the others are
    // laid out as they are drawn, so the plain drawing can read every page's items only after this
    // call.
    report.Document()->Print(pdf.Graphics());
    pdf.Save(engine);
    drawPlainly(*report.Document(), plain);
    Clock::clearFixedNow();

    const QList<QImage> drawn = testsupport::pdfPageImages(engine);
    const QList<QImage> expected = testsupport::pdfPageImages(plain);
    ASSERT_EQ(drawn.size(), 3);
    ASSERT_EQ(expected.size(), 3);
    for (int p = 0; p < 3; ++p) {
        ASSERT_EQ(drawn[p].size(), expected[p].size()) << "page " << p + 1;
        // A single differing pixel fails the page, so any change in antialiasing, font or position
        // shows up.
        int differing = 0;
        for (int y = 0; y < drawn[p].height(); ++y)
            for (int x = 0; x < drawn[p].width(); ++x)
                differing += drawn[p].pixel(x, y) != expected[p].pixel(x, y);
        EXPECT_EQ(differing, 0) << "page " << p + 1;
        // Not a blank page that matches another blank page.
        int dark = 0;
        for (int y = 0; y < drawn[p].height(); ++y)
            for (int x = 0; x < drawn[p].width(); ++x)
                dark += qGray(drawn[p].pixel(x, y)) < 128;
        EXPECT_GT(dark, 2000) << "page " << p + 1;
    }

    const QList<testsupport::PdfWord> drawnWords = testsupport::pdfWords(engine);
    const QList<testsupport::PdfWord> expectedWords = testsupport::pdfWords(plain);
    ASSERT_EQ(drawnWords.size(), expectedWords.size());
    // The bound is three pages of 39 bands of three words each, 351 words, so most bands' text
    // takes part in the comparison.
    EXPECT_GT(drawnWords.size(), 3 * 39 * 3);
    // Words are paired by index, so the engine's text must come out in the same order as the plain
    // drawing, which follows each page's item order.
    for (qsizetype i = 0; i < drawnWords.size(); ++i) {
        const auto& a = drawnWords[i];
        const auto& b = expectedWords[i];
        EXPECT_EQ(a.page, b.page) << i;
        EXPECT_EQ(a.text, b.text) << i;
        // Each edge of a word's box must lie within 0.01 of the plain drawing's, which leaves no
        // room for even a fraction of a pixel's drift in size or place.
        EXPECT_NEAR(a.box.left(), b.box.left(), 0.01) << a.text.toStdString();
        EXPECT_NEAR(a.box.top(), b.box.top(), 0.01) << a.text.toStdString();
        EXPECT_NEAR(a.box.right(), b.box.right(), 0.01) << a.text.toStdString();
        EXPECT_NEAR(a.box.bottom(), b.box.bottom(), 0.01) << a.text.toStdString();
    }
}
