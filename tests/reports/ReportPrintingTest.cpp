// The printed report as the print dialog's choices shape it: the pages the user chose, the
// job's name, and a file that cannot be written; and the report on both targets, printer and
// PDF, with a name far longer than its box.
#include "StoreFixture.h"

#include "reports/ReportCommands.h"
#include "support/PdfTools.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class ReportPrinting : public ReportSourceTest {
protected:
    // 60 readings: two pages of the report (39 and 21 bands), then the summary page.
    ReportPrinting() : ReportSourceTest(marchReadings(60)) {}
    // Answers the print dialog as a user would: printing to a PDF file, with the pages chosen.
    void printTo(const QString& file, int from = 0, int to = 0) {
        responder.printerAnswers.push_back(true);
        responder.printerSetup = [=, this](QPrinter& printer) {
            jobName = printer.docName();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            if (from > 0) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(from, to);
            }
        };
        ReportCommands::PrintReport(source);
    }

    QString jobName;
};

} // namespace

TEST_F(ReportPrinting, PagesChosenInThePrintDialogAreTheOnesPrinted) {
    const QString all = out.filePath(QStringLiteral("all.pdf"));
    printTo(all);
    EXPECT_TRUE(responder.messageBoxTexts().isEmpty()) << responder.messageBoxTexts().join("|").toStdString();
    ASSERT_EQ(testsupport::pdfInfo(all).value(QStringLiteral("Pages")), QStringLiteral("3"));
    // The job is named after the report: in the print queue, and as the printed file's title.
    EXPECT_EQ(jobName, QStringLiteral("Tidemark Report"));
    EXPECT_EQ(testsupport::pdfInfo(all).value(QStringLiteral("Title")), QStringLiteral("Tidemark Report"));
    const QString second = testsupport::runTool(
        QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                      QStringLiteral("2"), QStringLiteral("-layout"), all, QStringLiteral("-")});
    ASSERT_TRUE(second.contains(QStringLiteral("2025-03-02 15:00:00"))); // the 40th reading opens page 2

    struct Case {
        int from, to;
        QStringList pages; // the texts that tell each printed page
    };
    const Case cases[] = {
        {2, 2, {QStringLiteral("2025-03-02 15:00:00")}},
        {1, 1, {QStringLiteral("2025-03-01 00:00:00")}},
        {2, 3, {QStringLiteral("2025-03-02 15:00:00"), QStringLiteral("Summary Statistics")}},
    };
    for (const Case& c : cases) {
        const QString file = out.filePath(QStringLiteral("pages-%1-%2.pdf").arg(c.from).arg(c.to));
        printTo(file, c.from, c.to);
        EXPECT_EQ(testsupport::pdfInfo(file).value(QStringLiteral("Pages")), QString::number(c.pages.size()))
            << c.from << "-" << c.to;
        const QStringList printed = testsupport::pdfPageTexts(file);
        for (int p = 0; p < c.pages.size(); ++p)
            EXPECT_TRUE(printed.value(p).contains(c.pages[p])) << c.from << "-" << c.to << " page " << p + 1;
    }
    const QString secondOnly = testsupport::runTool(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-layout"), out.filePath(QStringLiteral("pages-2-2.pdf")), QStringLiteral("-")});
    EXPECT_EQ(secondOnly.simplified(), second.simplified());
    EXPECT_TRUE(responder.messageBoxTexts().isEmpty()) << responder.messageBoxTexts().join("|").toStdString();
}

TEST_F(ReportPrinting, PagesOutsideTheReportPrintNothingSaySoAndKeepTheFile) {
    const QString keep = out.filePath(QStringLiteral("keep.pdf"));
    const QByteArray kept("%PDF-1.4 an earlier printout the person keeps\n");
    {
        QFile file(keep);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kept);
    }
    printTo(keep, 5, 6); // the report has 3 pages
    EXPECT_EQ(responder.messageBoxTexts(),
              QStringList{QStringLiteral("Nothing was printed: the report has 3 pages, and none of them is among the "
                                         "pages chosen.")});
    QFile file(keep);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kept);

    // Without a file there, none is made.
    const QString none = out.filePath(QStringLiteral("none.pdf"));
    responder.clear();
    printTo(none, 4, 4);
    EXPECT_EQ(responder.messageBoxTexts().size(), 1);
    EXPECT_FALSE(QFile::exists(none));
}

TEST_F(ReportPrinting, AFileThatCannotBeWrittenIsShown) {
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    printTo(QStringLiteral("/dev/full"));
    const QStringList shown = responder.messageBoxTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Error: Could not write the print file /dev/full: ")))
        << shown[0].toStdString();
}

// A name pasted 1,149 characters long would grow the page header until no row fits: the
// header is cut short instead, the name's last printed line ending in an ellipsis, and every
// reading prints once, between the column heads and the page footer, on the printer as in
// the PDF.
TEST_F(ReportPrinting, ALongNameIsCutShortAndEveryReadingStaysInThePageBody) {
    QString name;
    while (name.size() < 1149)
        name += QStringLiteral("Maria-Fernanda Gonzalez de la Cruz Villanueva ");
    name.truncate(1149);
    source.Name = name;
    const QRegularExpression time(QStringLiteral("^\\d\\d:00:00$"));
    for (const bool printer : {false, true}) {
        const std::string target = printer ? "printer" : "PDF";
        const QString file = out.filePath(printer ? QStringLiteral("printed.pdf") : QStringLiteral("report.pdf"));
        responder.clear();
        if (printer) {
            printTo(file);
        } else {
            responder.saveFileAnswers.push_back(file);
            ReportCommands::ReportToPDF(source);
        }
        EXPECT_TRUE(responder.messageBoxTexts().isEmpty()) << target;
        const QList<testsupport::PdfWord> words = testsupport::pdfWords(file);
        const int pages = testsupport::pdfInfo(file).value(QStringLiteral("Pages")).toInt();
        ASSERT_GE(pages, 2) << target;
        // Each page of readings: its body runs from the column heads' bottom to the footer's top.
        QList<double> headsBottom(pages, -1), footerTop(pages, -1);
        for (const auto& w : words) {
            if (w.text == QStringLiteral("(mg/dL)"))
                headsBottom[w.page] = w.box.bottom();
            if (w.text == QStringLiteral("#"))
                footerTop[w.page] = w.box.top();
        }
        int readings = 0, ellipses = 0;
        for (const auto& w : words) {
            if (w.text.contains(QChar(0x2026)))
                ++ellipses;
            if (!time.match(w.text).hasMatch())
                continue;
            ++readings;
            EXPECT_GT(w.box.top(), headsBottom[w.page]) << target << ", page " << w.page + 1;
            EXPECT_LT(w.box.bottom(), footerTop[w.page]) << target << ", page " << w.page + 1;
        }
        EXPECT_EQ(readings, 60) << target;
        EXPECT_EQ(ellipses, pages - 1) << target << ": the name cut short on every page of readings";
        // The header takes at most a quarter of the page.
        for (int p = 0; p + 1 < pages; ++p)
            EXPECT_LT(headsBottom[p], 0.3 * 758) << target << ", page " << p + 1;
    }
}
