/*
 * Tests the printing layer without a real dialog: PrinterSetup's settings text, and PrinterJob
 * through a ScriptedDialogResponder whose callback sees the page layout the dialog offers and
 * points the QPrinter at a PDF file. It also tests PrintQueue against a CUPS server started by the
 * test. Jobs are checked by reading back the PDFs they write, comparing page count, size and text,
 * and in one test the same report drawn into a PDFDocument. ListReport and numbers give a report
 * of one field per row with a page number in the footer.
 */
#include "PrintingTestTools.h"

#include "platform/core/RuntimeException.h"
#include "platform/graphics/Graphics.h"
#include "platform/printing/PDFDocument.h"
#include "platform/printing/PrintQueue.h"
#include "platform/printing/PrinterJob.h"
#include "platform/printing/PrinterSetup.h"
#include "platform/printing/Report.h"
#include "platform/printing/ReportField.h"
#include "platform/printing/ReportLineShape.h"
#include "platform/printing/ReportPageNumberLabel.h"
#include "platform/ui/ScriptedDialogResponder.h"
#include "support/CupsServer.h"
#include "support/PdfTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The defaults are Letter in portrait, a 612 x 792 point page with 17-point margins on every side,
// so the printable area is 612 - 17 - 17 = 578 by 792 - 17 - 17 = 758.
void expectDefaults(const PrinterSetup& setup) {
    EXPECT_EQ(setup.PaperName(), QStringLiteral("Letter"));
    EXPECT_FALSE(setup.Landscape());
    EXPECT_EQ(setup.PageWidth(), 612);
    EXPECT_EQ(setup.PageHeight(), 792);
    EXPECT_EQ(setup.Width(), 578);
    EXPECT_EQ(setup.Height(), 758);
    EXPECT_EQ(setup.PageLeft(), 17);
    EXPECT_EQ(setup.PageTop(), 17);
}

// A body of one field per row and a footer with the page number.
class ListReport : public Report {
public:
    // The report's measures are in inches; at 72 points an inch the 0.6-inch footer is the 43.2
    // points the page count note below subtracts.
    ListReport() : Report(Unit::Inches) {
        auto field = std::make_shared<ReportField>(QStringLiteral("fldReading"));
        field->DataField = QStringLiteral("Reading");
        // The field sits inside the 0.23-inch body, 0.05 from its top and 0.14 tall.
        field->Left = 1, field->Top = 0.05, field->Width = 1, field->Height = 0.14;
        auto rule = std::make_shared<ReportLineShape>(QStringLiteral("rule"));
        // The rule runs across the body at its bottom edge, 0.23 inch down.
        rule->X1 = 0.75, rule->Y1 = 0.23, rule->X2 = 7.25, rule->Y2 = 0.23;
        auto body = std::make_shared<ReportSection>(QStringLiteral("Body"));
        body->Height = 0.23;
        body->AddControl(field);
        body->AddControl(rule);
        auto number = std::make_shared<ReportPageNumberLabel>(QStringLiteral("PageNumberLabel1"));
        // The "Page 3" check on the third printed page depends on {page} being replaced by the
        // page number.
        number->Text = QStringLiteral("Page {page}");
        number->Left = 6, number->Top = 0.1, number->Width = 1, number->Height = 0.14;
        auto footer = std::make_shared<ReportSection>(QStringLiteral("PageFooter"));
        footer->Height = 0.6;
        footer->AddControl(number);
        // There is no page header; the body becomes the detail of the report's single group.
        printingtest::setSections(*this, nullptr, body, footer);
    }
};

// Row i reads 1000 + i, so with 90 rows the last reads 1089, which the test expects on the third
// page.
printingtest::ListDataset numbers(int count) {
    QList<QStringList> rows;
    for (int i = 0; i < count; ++i)
        rows << QStringList{QString::number(1000 + i)};
    return printingtest::ListDataset({QStringLiteral("Reading")}, rows);
}

} // namespace

TEST(PrinterSetup, SettingsTextRoundTripsAndBadTextsGiveTheDefaults) {
    PrinterSetup setup;
    expectDefaults(setup);

    PrinterSetup custom;
    // The text mixes a # comment line, a blank line, CRLF and LF endings and spaces around a key
    // and value, all of which must be accepted.
    ASSERT_TRUE(
        custom.SetSettings(QStringLiteral("# printer of the ward\r\n"
                                          "  paper = Custom \r\n"
                                          "width=500.5\r\nheight=700\r\n\r\n"
                                          "orientation=Landscape\n"
                                          "margin-left=10\nmargin-top=0\nmargin-right=20.25\nmargin-bottom=5\n")));
    EXPECT_EQ(custom.PaperName(), QStringLiteral("Custom"));
    EXPECT_TRUE(custom.Landscape());
    // Landscape swaps the given width and height, so the page is 700 wide and 500.5 high; the
    // margins are not turned with it: 700 - 10 - 20.25 = 669.75 wide and 500.5 - 0 - 5 = 495.5
    // high.
    EXPECT_EQ(custom.PageWidth(), 700);
    EXPECT_EQ(custom.PageHeight(), 500.5);
    EXPECT_EQ(custom.Width(), 700 - 10 - 20.25);
    EXPECT_EQ(custom.Height(), 500.5 - 5);
    PrinterSetup copy;
    // Settings() reparsed gives back the identical text, so its output must carry every value that
    // SetSettings reads.
    ASSERT_TRUE(copy.SetSettings(custom.Settings()));
    EXPECT_EQ(copy.Settings(), custom.Settings());

    PrinterSetup a4;
    // The paper name matches without regard to case and comes back as "A4"; margins that are not
    // given keep the 17-point default, as the top does here.
    ASSERT_TRUE(a4.SetSettings(QStringLiteral("paper=a4\nmargin-left=0")));
    EXPECT_EQ(a4.PaperName(), QStringLiteral("A4"));
    EXPECT_NEAR(a4.PageWidth(), 595.28, 0.01);
    EXPECT_EQ(a4.PageLeft(), 0);
    EXPECT_EQ(a4.PageTop(), 17);

    const QStringList refused = {
        QStringLiteral("paper=Tabloid"),
        QStringLiteral("orientation=sideways"),
        QStringLiteral("margin-left=-1"),
        QStringLiteral("margin-left=ten"),
        QStringLiteral("margin-left=nan"),
        QStringLiteral("margin-left=300\nmargin-right=311.5"), // no printable width left
        QStringLiteral("width=500"),                           // a size needs paper=Custom
        QStringLiteral("paper=Custom\nwidth=500"),             // and both sides
        QStringLiteral("paper=Custom\nwidth=0\nheight=700"),
        QStringLiteral("colour=blue"),
        QStringLiteral("paper=A4\npaper=Letter"),
        QStringLiteral("just some words"),
    };
    // Each setup is first given A5 landscape, so expectDefaults after a refusal shows that a bad
    // text resets everything to the defaults rather than keeping the earlier settings or applying
    // part of the text.
    for (const QString& text : refused) {
        PrinterSetup bad;
        ASSERT_TRUE(bad.SetSettings(QStringLiteral("paper=A5\norientation=landscape")));
        EXPECT_FALSE(bad.SetSettings(text)) << text.toStdString();
        expectDefaults(bad);
    }

    QTemporaryDir dir;
    PrinterSetup fromFile;
    // A missing file returns false and leaves the defaults.
    EXPECT_FALSE(fromFile.LoadSettingsFile(dir.filePath(PrinterSetup::settingsFileName())));
    expectDefaults(fromFile);
    QFile file(dir.filePath(PrinterSetup::settingsFileName()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("paper=Legal\n");
    file.close();
    EXPECT_TRUE(fromFile.LoadSettingsFile(file.fileName()));
    // Legal paper is 14 inches long: 14 x 72 = 1008 points.
    EXPECT_EQ(fromFile.PageHeight(), 1008);
}

TEST(PrinterJob, PrintToFileGivesTheSamePagesAsThePDF) {
    QTemporaryDir dir;
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
    printingtest::ListDataset rows = numbers(90);

    ScriptedDialogResponder responder;
    ScopedResponder scope(responder);
    // One accepting answer, so the single dialog shown returns a job.
    responder.printerAnswers = {true};
    QPageLayout offered;
    // The callback runs while the dialog is up: it records the layout offered from the setup, then
    // sends the output to a PDF file instead of a printer.
    responder.printerSetup = [&](QPrinter& printer) {
        offered = printer.pageLayout();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
    };

    PrinterSetup setup;
    auto job = PrinterJob::ShowPrinterDialog(setup);
    ASSERT_NE(job, nullptr);
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_EQ(responder.shown[0].kind, ScriptedDialogResponder::Shown::Printer);
    EXPECT_EQ(offered.pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(offered.margins(QPageLayout::Point), QMarginsF(17, 17, 17, 17));
    EXPECT_EQ(job->Graphics().Width(), 578);
    EXPECT_EQ(job->Graphics().Height(), 758);

    ListReport report;
    ASSERT_TRUE(report.Run(rows, setup));
    // The report is laid out against the setup and drawn into the job, then one page of summary is
    // added by hand.
    report.Document()->Print(job->Graphics());
    job->Graphics().NextPage();
    job->Graphics().DrawText(QStringLiteral("Summary"), 50, 50);
    EXPECT_EQ(job->PageCount(), report.Document()->PageCount() + 1);
    job->End();

    // The PDF's page is the job's printable area, so the report lays out on it exactly as on the
    // printer.
    PDFDocument pdf(578, 758);
    ASSERT_TRUE(report.Run(rows, pdf));
    report.Document()->Print(pdf.Graphics());
    pdf.Graphics().NextPage();
    pdf.Graphics().DrawText(QStringLiteral("Summary"), 50, 50);
    pdf.Save(saved);

    // 90 rows at 40 a page (the body runs 758 - 43.2 points): three report pages and one more.
    EXPECT_EQ(testsupport::pdfInfo(printed).value(QStringLiteral("Pages")), QStringLiteral("4"));
    // The printed file has the whole paper, 612 x 792, while drawing used 578 x 758; the margins
    // come from the printer's layout.
    EXPECT_TRUE(
        testsupport::pdfInfo(printed).value(QStringLiteral("Page size")).startsWith(QStringLiteral("612 x 792 pts")));
    const QStringList printedPages = testsupport::pdfPageTexts(printed);
    const QStringList savedPages = testsupport::pdfPageTexts(saved);
    ASSERT_EQ(printedPages.size(), 4);
    ASSERT_EQ(savedPages.size(), 4);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(testsupport::words(printedPages[p]), testsupport::words(savedPages[p])) << "page " << p + 1;
    // The third page holds the last row, 1089, and the footer's "Page 3".
    EXPECT_TRUE(printedPages[2].contains(QStringLiteral("1089")));
    EXPECT_TRUE(printedPages[2].contains(QStringLiteral("Page 3")));
}

TEST(PrinterJob, DialogStartsFromTheSetupAndACancelPrintsNothing) {
    QTemporaryDir dir;
    ScriptedDialogResponder responder;
    ScopedResponder scope(responder);
    // The first dialog is cancelled and the second accepted.
    responder.printerAnswers = {false, true};
    QPageLayout offered;
    responder.printerSetup = [&](QPrinter& printer) {
        offered = printer.pageLayout();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("a4.pdf")));
    };

    PrinterSetup setup;
    ASSERT_TRUE(setup.SetSettings(QStringLiteral("paper=A4\norientation=landscape\nmargin-left=36")));
    // A cancelled dialog returns no job and writes no file.
    EXPECT_EQ(PrinterJob::ShowPrinterDialog(setup), nullptr);
    EXPECT_EQ(responder.shown.size(), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a4.pdf"))));

    auto job = PrinterJob::ShowPrinterDialog(setup);
    ASSERT_NE(job, nullptr);
    // The dialog starts from the setup: A4 in landscape with the 36-point left margin.
    EXPECT_EQ(offered.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(offered.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(offered.margins(QPageLayout::Point).left(), 36);
    // The setup now holds the printer's page, on which a report fills the job's area exactly.
    EXPECT_EQ(setup.PaperName(), QStringLiteral("A4"));
    EXPECT_EQ(job->Graphics().Width(), setup.Width());
    EXPECT_EQ(job->Graphics().Height(), setup.Height());
    job->End();
    // A4 turned to landscape is 842 wide by 595 high in points.
    EXPECT_EQ(testsupport::pdfInfo(dir.filePath(QStringLiteral("a4.pdf"))).value(QStringLiteral("Page size")),
              QStringLiteral("842 x 595 pts (A4)"));

    // A job dropped before anything was drawn prints nothing, not even an empty sheet.
    responder.printerAnswers = {true, true};
    // The callback captures target by reference, so reassigning it further down sends the next
    // dialog's output there.
    QString target = dir.filePath(QStringLiteral("unused.pdf"));
    responder.printerSetup = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
    };
    // The job is destroyed with no drawing and no End call.
    PrinterJob::ShowPrinterDialog(setup).reset();
    EXPECT_FALSE(QFile::exists(target));

    // A printer that cannot start (its file's folder is missing) raises when drawing starts.
    target = dir.filePath(QStringLiteral("missing/out.pdf"));
    auto broken = PrinterJob::ShowPrinterDialog(setup);
    ASSERT_NE(broken, nullptr);
    // A printer that cannot open its file is only reported when Graphics() is first asked for, not
    // by the dialog.
    EXPECT_THROW(broken->Graphics(), RuntimeException);
}

// A range that holds none of the job's pages prints nothing: no empty sheet, no file.
TEST(PrinterJob, ARangeBeyondTheLastPagePrintsNothing) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("none.pdf"));
    ScriptedDialogResponder responder;
    ScopedResponder scope(responder);
    responder.printerAnswers = {true};
    responder.printerSetup = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        printer.setPrintRange(QPrinter::PageRange);
        // The range 5 to 6 lies wholly past the two pages the job draws.
        printer.setFromTo(5, 6);
    };
    PrinterSetup setup;
    auto job = PrinterJob::ShowPrinterDialog(setup, QStringLiteral("Readings"));
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->printer().docName(), QStringLiteral("Readings"));
    job->Graphics().DrawText(QStringLiteral("one"), 50, 50);
    job->Graphics().NextPage();
    job->Graphics().DrawText(QStringLiteral("two"), 50, 50);
    EXPECT_EQ(job->PageCount(), 2);
    job->End();
    // PrintedPageCount counts only the pages inside the range; with none printed, no file is
    // created.
    EXPECT_EQ(job->PrintedPageCount(), 0);
    EXPECT_FALSE(QFile::exists(target));
}

// A file the user already has at the chosen place is left exactly as it was when nothing is
// printed into it; when pages are printed it is replaced.
TEST(PrinterJob, ARangeOutsideTheJobLeavesAnExistingFileAsItWas) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("keep.pdf"));
    const QByteArray kept("%PDF-1.4 the person's own file, not to be touched\n");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kept);
    }
    const QFileInfo before(target);
    // The modification time is kept as well, so that the file must not even be rewritten with the
    // same bytes.
    const QDateTime modified = before.fileTime(QFileDevice::FileModificationTime);
    ScriptedDialogResponder responder;
    ScopedResponder scope(responder);
    // from and to are captured by reference, so the second call prints with a new range.
    int from = 5, to = 6;
    responder.printerSetup = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(from, to);
    };
    // Each call accepts one dialog, draws pages 1 to 3, ends the job and returns how many pages it
    // printed, or 0 when no job came back.
    auto print = [&] {
        responder.printerAnswers = {true};
        PrinterSetup setup;
        auto job = PrinterJob::ShowPrinterDialog(setup);
        EXPECT_NE(job, nullptr);
        if (!job)
            return 0;
        for (int page = 1; page <= 3; ++page) {
            if (page > 1)
                job->Graphics().NextPage();
            job->Graphics().DrawText(QStringLiteral("page %1").arg(page), 50, 50);
        }
        job->End();
        return job->PrintedPageCount();
    };

    EXPECT_EQ(print(), 0);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kept);
    file.close();
    EXPECT_EQ(QFileInfo(target).fileTime(QFileDevice::FileModificationTime), modified);

    from = 2;
    to = 9;
    // The range 2 to 9 over three pages prints pages 2 and 3, and replaces the existing file.
    EXPECT_EQ(print(), 2);
    EXPECT_EQ(testsupport::pdfInfo(target).value(QStringLiteral("Pages")), QStringLiteral("2"));
}

// A job file the print library cannot read (gone from the temporary folder) is not sent, and the
// queue, which refused nothing, is not said to have refused it.
TEST(PrintQueue, AJobThatCouldNotBeSentIsNotCalledARefusal) {
    testsupport::CupsServer cups;
    TIDEMARK_NEED_CUPS(cups);
    ASSERT_TRUE(cups.addQueue(QStringLiteral("Office")));
    QTemporaryDir dir;
    QPrinter printer;
    // The assert confirms the QPrinter took the queue's name before Submit is tried on it.
    printer.setPrinterName(QStringLiteral("Office"));
    ASSERT_EQ(printer.printerName(), QStringLiteral("Office"));
    try {
        // gone.pdf is never created, so the library cannot read the job file and Submit has to
        // fail.
        PrintQueue::Submit(printer, dir.filePath(QStringLiteral("gone.pdf")));
        ADD_FAILURE() << "a job without its file was sent";
    } catch (const RuntimeException& error) {
        // The message must say the job could not be sent and give the system's reason, not report
        // that the queue refused it.
        EXPECT_EQ(error.Message.toStdString(),
                  "Nothing was printed: the job could not be sent to the printer Office: No such file or directory");
    }
    // Nothing reached the queue's output folder.
    EXPECT_TRUE(QDir(cups.outputFolder(QStringLiteral("Office"))).isEmpty());
}
