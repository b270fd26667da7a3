// The printed report as the print dialog's choices shape it: the pages the user chose, the
// job's name, and a file that cannot be written; and the report on both targets, printer and
// PDF, with a name far longer than its box.
#include "StoreFixture.h"

#include "reports/ReportCommands.h"
#include "support/CupsServer.h"
#include "support/PdfTools.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintEngine>
#include <QPrinter>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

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

    // Prints to a PDF file on the paper and orientation chosen in the print dialog; returns the
    // printable area of each page, in points from the paper's top-left.
    QRectF printOn(const QString& file, QPageSize::PageSizeId paper, QPageLayout::Orientation orientation) {
        QRectF area;
        responder.printerAnswers.push_back(true);
        responder.printerSetup = [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            printer.setPageSize(QPageSize(paper));
            printer.setPageOrientation(orientation);
            area = printer.pageLayout().paintRect(QPageLayout::Point);
        };
        ReportCommands::PrintReport(source);
        return area;
    }

    QString jobName;
};

bool overlap(const QRectF& a, const QRectF& b) {
    const QRectF common = a.intersected(b);
    return common.width() > 0.5 && common.height() > 0.5;
}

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

// Whatever paper the print dialog ends with, every page prints whole inside its printable area:
// each reading with all its columns, the page header with the date of birth, and the summary
// with its chart title, the A1C analysis and hour labels that stand clear of one another.
TEST_F(ReportPrinting, EveryPagePrintsWholeOnThePaperChosen) {
    struct Case {
        const char* name;
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
    };
    const Case cases[] = {
        {"Letter", QPageSize::Letter, QPageLayout::Portrait},
        {"A4", QPageSize::A4, QPageLayout::Portrait},
        {"Legal", QPageSize::Legal, QPageLayout::Portrait},
        {"A5", QPageSize::A5, QPageLayout::Portrait},
        {"B5", QPageSize::B5, QPageLayout::Portrait},
        {"A5 landscape", QPageSize::A5, QPageLayout::Landscape},
        {"Letter landscape", QPageSize::Letter, QPageLayout::Landscape},
    };
    const QRegularExpression time(QStringLiteral("^\\d\\d:00:00$"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = out.filePath(QString::fromUtf8(c.name).replace(QLatin1Char(' '), QLatin1Char('-')) +
                                          QStringLiteral(".pdf"));
        responder.clear();
        const QRectF area = printOn(file, c.paper, c.orientation).adjusted(-0.5, -0.5, 0.5, 0.5);
        ASSERT_TRUE(responder.messageBoxTexts().isEmpty()) << responder.messageBoxTexts().join("|").toStdString();
        QFile::remove(QStringLiteral(TIDEMARK_BINARY_DIR "/printed-") + QFileInfo(file).fileName());
        QFile::copy(file, QStringLiteral(TIDEMARK_BINARY_DIR "/printed-") + QFileInfo(file).fileName()); // for review

        const QList<testsupport::PdfWord> words = testsupport::pdfWords(file);
        const QStringList pages = testsupport::pdfPageTexts(file);
        ASSERT_GE(pages.size(), 2);
        int readings = 0, noes = 0;
        for (const auto& w : words) {
            EXPECT_TRUE(area.contains(w.box))
                << "page " << w.page + 1 << ": \"" << w.text.toStdString() << "\" at " << w.box.x() << ", " << w.box.y()
                << " to " << w.box.right() << ", " << w.box.bottom();
            readings += time.match(w.text).hasMatch() ? 1 : 0;
            noes += w.text == QStringLiteral("No") ? 1 : 0;
        }
        EXPECT_EQ(readings, 60);
        EXPECT_EQ(noes, 3 * 60) << "each reading's Illness, Stressed and Routine Change";
        for (int p = 0; p + 1 < pages.size(); ++p) {
            const QStringList texts = testsupport::words(pages[p]);
            for (const char* word : {"Routine", "Change", "Stressed", "Illness", "Mar", "1960"})
                EXPECT_TRUE(texts.contains(QString::fromUtf8(word))) << "page " << p + 1 << ": " << word;
        }
        const QString summary = testsupport::words(pages.last()).join(QLatin1Char(' '));
        for (const char* text :
             {"This graph shows your data averaged over 30 days in mg/dL", "Estimated A1C Analysis", "75TH PERCENTILE",
              "Category: Prediabetes", "Consult your healthcare provider for actual A1C testing."})
            EXPECT_TRUE(summary.contains(QString::fromUtf8(text))) << text;
        const int last = int(pages.size()) - 1;
        for (qsizetype i = 0; i < words.size(); ++i) {
            for (qsizetype j = i + 1; j < words.size(); ++j) {
                if (words[i].page == last && words[j].page == last) {
                    EXPECT_FALSE(overlap(words[i].box, words[j].box))
                        << "\"" << words[i].text.toStdString() << "\" over \"" << words[j].text.toStdString() << "\"";
                }
            }
        }
    }
}

namespace {

// The report printed through a real print queue: a CUPS server of the test's own whose queue
// keeps each job it is given as a file.
class ReportPrintingToAQueue : public ReportPrinting {
protected:
    void SetUp() override {
        ReportPrinting::SetUp();
        TIDEMARK_NEED_CUPS(cups);
        ASSERT_TRUE(cups.addQueue(queue)) << cups.reason().toStdString();
    }

    // Answers the print dialog as a person printing to the queue would, with the pages chosen
    // in the from-to boxes (from > 0) or typed in the "Pages" field, which the dialog hands to
    // the queue as its page-ranges option.
    void printToQueue(int from = 0, int to = 0, const QString& pagesField = QString(),
                      const std::function<void(QPrinter&)>& choose = {}) {
        responder.printerAnswers.push_back(true);
        responder.printerSetup = [=, this](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::NativeFormat);
            printer.setPrinterName(queue);
            if (choose)
                choose(printer);
            if (from > 0) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(from, to);
            }
            if (!pagesField.isEmpty())
                printer.printEngine()->setProperty(QPrintEngine::PrintEnginePropertyKey(0xfe00),
                                                   QStringList{QStringLiteral("page-ranges"), pagesField});
            printerName = printer.printerName();
        };
        ReportCommands::PrintReport(source);
    }

    QStringList printedPages(const QString& file) { return testsupport::pdfPageTexts(file); }

    testsupport::CupsServer cups;
    const QString queue = QStringLiteral("Tidemark-Test");
    QString printerName;
};

QString optionsOf(const QString& job) {
    QFile file(QString(job).replace(QStringLiteral(".pdf"), QStringLiteral(".options")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Every page and every figure of the report reaches the queue, and the pages chosen in either
// place of the print dialog are the pages the queue gets, chosen once: the program applies the
// range, and the queue is given none to apply again to what it gets.
TEST_F(ReportPrintingToAQueue, EveryPageAndFigureReachesTheQueueAndOnlyThePagesChosen) {
    printToQueue();
    EXPECT_EQ(printerName, queue);
    EXPECT_TRUE(responder.messageBoxTexts().isEmpty()) << responder.messageBoxTexts().join("|").toStdString();
    QStringList jobs = cups.printedFiles(queue, 1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(testsupport::pdfInfo(jobs[0]).value(QStringLiteral("Pages")), QStringLiteral("3"));
    const QStringList pages = printedPages(jobs[0]);
    ASSERT_EQ(pages.size(), 3);
    const QStringList words = testsupport::words(pages.join(QLatin1Char('\n')));
    for (int value = 100; value < 160; ++value)
        EXPECT_EQ(words.count(QString::number(value)), 1) << "the reading " << value;
    for (const char* text : {"Ann Example", "7 Mar 1960", "Summary Statistics"})
        EXPECT_TRUE(pages.join(QLatin1Char(' ')).contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(optionsOf(jobs[0]).contains(QStringLiteral("media="))) << optionsOf(jobs[0]).toStdString();

    struct Case {
        int from, to;
        QString field;
        QStringList pages; // the texts that tell each page printed
    };
    const Case cases[] = {
        {2, 3, QString(), {QStringLiteral("2025-03-02 15:00:00"), QStringLiteral("Summary Statistics")}},
        {0, 0, QStringLiteral("2"), {QStringLiteral("2025-03-02 15:00:00")}},
        {0, 0, QStringLiteral("1,3-7"), {QStringLiteral("2025-03-01 00:00:00"), QStringLiteral("Summary Statistics")}},
    };
    int expected = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.isEmpty() ? QStringLiteral("%1-%2").arg(c.from).arg(c.to).toStdString()
                                       : "Pages " + c.field.toStdString());
        responder.clear();
        printToQueue(c.from, c.to, c.field);
        EXPECT_TRUE(responder.messageBoxTexts().isEmpty()) << responder.messageBoxTexts().join("|").toStdString();
        jobs = cups.printedFiles(queue, ++expected);
        ASSERT_EQ(jobs.size(), expected);
        const QStringList printed = printedPages(jobs.last());
        EXPECT_EQ(printed.size(), c.pages.size());
        for (int p = 0; p < c.pages.size(); ++p)
            EXPECT_TRUE(printed.value(p).contains(c.pages[p])) << "page " << p + 1;
        EXPECT_FALSE(optionsOf(jobs.last()).contains(QStringLiteral("page-ranges")))
            << optionsOf(jobs.last()).toStdString();
    }
}

// A job the queue did not take: the person is told that nothing was printed, and why, truly. A
// queue deleted, or a print server gone, while the print dialog was open was said to have
// "refused the job: No such file or directory".
TEST_F(ReportPrintingToAQueue, AJobNotTakenSaysWhy) {
    struct Case {
        const char* name;
        QString queue;
        std::function<void()> whileChoosing; // while the print dialog is open
        QString says;                        // how the message starts
        QStringList alsoSays;
    };
    const QString refusing = queue, removed = QStringLiteral("Removed"), unreached = QStringLiteral("Unreached");
    const Case cases[] = {
        {"a queue not accepting jobs",
         refusing,
         [&] { ASSERT_TRUE(cups.reject(refusing, QStringLiteral("out of paper"))); },
         QStringLiteral("Error: Nothing was printed: the printer Tidemark-Test refused the job: "),
         {QStringLiteral("not accepting jobs"), QStringLiteral("out of paper")}},
        {"a queue deleted",
         removed,
         [&] { ASSERT_TRUE(cups.removeQueue(removed)); },
         QStringLiteral("Error: Nothing was printed: the printer Removed is not there any more."),
         {}},
        {"the print server gone",
         unreached,
         [&] { cups.stop(); },
         QStringLiteral("Error: Nothing was printed: the print server could not be reached."),
         {}},
    };
    ASSERT_TRUE(cups.addQueue(removed));
    ASSERT_TRUE(cups.addQueue(unreached));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responder.clear();
        printToQueue(0, 0, QString(), [&](QPrinter& printer) {
            printer.setPrinterName(c.queue);
            c.whileChoosing();
        });
        EXPECT_EQ(printerName, c.queue);
        const QStringList shown = responder.messageBoxTexts();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(c.says)) << shown[0].toStdString();
        if (c.alsoSays.isEmpty()) {
            EXPECT_EQ(shown[0].toStdString(), c.says.toStdString());
        }
        for (const QString& part : c.alsoSays)
            EXPECT_TRUE(shown[0].contains(part)) << shown[0].toStdString();
        EXPECT_TRUE(QDir(cups.outputFolder(c.queue)).isEmpty());
        // Only a queue still there, on a server still running, can be asked for its jobs.
        if (c.queue == refusing) {
            EXPECT_EQ(cups.jobCount(refusing), 0);
        }
    }
}

// Pages chosen beyond the report, in the from-to boxes or the "Pages" field: the person is told,
// and the queue is given no job at all, not even an empty sheet.
TEST_F(ReportPrintingToAQueue, PagesOutsideTheReportSendNoJob) {
    struct Case {
        int from, to;
        QString field;
    };
    const Case cases[] = {
        {7, 9, QString()}, {4, 4, QString()}, {0, 0, QStringLiteral("7")}, {0, 0, QStringLiteral("4-6,9")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.isEmpty() ? QStringLiteral("%1-%2").arg(c.from).arg(c.to).toStdString()
                                       : "Pages " + c.field.toStdString());
        responder.clear();
        printToQueue(c.from, c.to, c.field);
        EXPECT_EQ(responder.messageBoxTexts(),
                  QStringList{QStringLiteral("Nothing was printed: the report has 3 pages, and none of them is among "
                                             "the pages chosen.")});
    }
    EXPECT_EQ(cups.jobCount(queue), 0);
    EXPECT_TRUE(QDir(cups.outputFolder(queue)).isEmpty());
}

// What the person chose in the print dialog besides the pages reaches the queue with the job:
// the paper and its orientation, the copies and their collation, and the queue's own options
// (here the billing the dialog's job options set).
TEST_F(ReportPrintingToAQueue, TheChoicesOfThePrintDialogReachTheQueue) {
    printToQueue(0, 0, QString(), [](QPrinter& printer) {
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setCopyCount(2);
        printer.setCollateCopies(true);
        printer.printEngine()->setProperty(QPrintEngine::PrintEnginePropertyKey(0xfe00),
                                           QStringList{QStringLiteral("job-billing"), QStringLiteral("ward-7")});
    });
    EXPECT_TRUE(responder.messageBoxTexts().isEmpty()) << responder.messageBoxTexts().join("|").toStdString();
    const QStringList jobs = cups.printedFiles(queue, 1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(
        testsupport::pdfInfo(jobs[0]).value(QStringLiteral("Page size")).startsWith(QStringLiteral("842 x 595")))
        << testsupport::pdfInfo(jobs[0]).value(QStringLiteral("Page size")).toStdString();
    const QStringList options = optionsOf(jobs[0]).split(QLatin1Char(' '));
    for (const char* option : {"copies=2", "media=A4", "Collate", "job-billing=ward-7"})
        EXPECT_TRUE(options.contains(QString::fromUtf8(option))) << option << " in " << options.join(' ').toStdString();
}
