// The print, PDF and workbook commands run end to end over a store of known readings, their
// dialogs answered by the scripted responder. The PDF is read back with pdfinfo and
// pdftotext, the workbook with python3's openpyxl.
#include "StoreFixture.h"

#include "platform/core/Clock.h"
#include "platform/database/SQLiteDatabase.h"
#include "platform/files/FolderItem.h"
#include "platform/printing/DesktopPDFPreview.h"
#include "platform/ui/ScriptedDialogResponder.h"
#include "reports/ReportCommands.h"
#include "reports/window_PDFView.h"
#include "support/PdfTools.h"
#include "support/ScopedLocale.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMap>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The medication text doubles as a marker: each reading's label is searched for in the PDF text
// and read back from the workbook's Medication column to tell rows apart.
TestReading reading(const QString& dateTime, const QVariant& value, const QString& medication = {}) {
    TestReading r;
    r.dateTime = dateTime;
    r.value = value;
    r.medication = medication;
    return r;
}

// Readings of the 30 days to 2025-03-31, stored out of order: four with values (average
// (100 + 150 + 130 + 200) / 4 = 145, A1C (145 + 46.7) / 28.7 = 6.68 -> 6.7, Diabetes), one
// without a value, and two outside the period.
QList<TestReading> knownReadings() {
    // The readings are stored out of order, so the oldest-first order checked in the outputs must
    // come from the report's own sorting, not from insertion order.
    return {
        reading("2025-03-31 23:59:30", 200, "Last"),         reading("2025-03-01 00:00:00", 100, "First"),
        reading("2025-03-15 08:00:00", 130, "Third"),        reading("2025-03-15 07:59:30", 150, "Second"),
        reading("2025-03-20 09:00:00", QVariant(), "Empty"), reading("2025-02-28 23:59:59", 999, "Prior"),
        reading("2025-04-01 00:00:00", 999, "Later"),
    };
}

// pdftotext -raw writes to standard output ("-") with a form feed after each page. Splitting on it
// leaves an empty piece after the last page, and dropping that piece makes the list's length the
// page count.
QStringList pdfPages(const QString& pdf) {
    QStringList pages =
        testsupport::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")})
            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// A "<page>" marker after each page's words makes two documents compare equal only when their page
// breaks also fall at the same words.
QStringList words(const QStringList& pages) {
    QStringList all;
    for (const QString& page : pages)
        all << testsupport::words(page) << QStringLiteral("<page>");
    return all;
}

// The fixture's readings go to the base ReportSourceTest. SetUp then points the source's outputs
// at fields here, so a test can read back what a command wrote: the name, the date of birth, the
// average and the A1C.
class ReportCommandsTest : public ReportSourceTest {
protected:
    ReportCommandsTest() : ReportSourceTest(knownReadings()) {}
    void SetUp() override {
        // The base SetUp runs first, so the settings below are laid over whatever source it
        // prepared.
        ReportSourceTest::SetUp();
        source.PDFFileType.Name = QStringLiteral("PDF");
        // The extension is given with a leading dot, yet the save dialog's filter is expected to
        // hold "pdf" alone, so the dot is removed on the way.
        source.PDFFileType.Extensions = QStringLiteral(".pdf");
        source.WorkbookFileType.Name = QStringLiteral("Excel");
        source.WorkbookFileType.Extensions = QStringLiteral(".xlsx");
        source.myName = &myName;
        source.myDOB = &myDOB;
        // Records every on/off call in order. ShownThenHidden expects exactly one show followed by
        // one hide per command, on every ending, error endings included.
        source.Busy = [this](bool on) { busy.append(on); };
        // Both values start at 0, so a test can tell whether a command wrote them; the editing
        // refusal is expected to leave averageReading at 0.
        source.AverageReading = &averageReading;
        source.CalcA1C = &calcA1C;
    }
    // Every output goes into out, which some tests check to be empty after runs that must write
    // nothing.
    QString output(const QString& name) const { return out.filePath(name); }

    QList<bool> busy;
    double averageReading = 0;
    double calcA1C = 0;
    QString myName, myDOB;
};

const QList<bool> ShownThenHidden = {true, false};

} // namespace

TEST_F(ReportCommandsTest, PdfReportHasTheReadingsAndTheSummaryPage) {
    const QString pdf = output(QStringLiteral("report.pdf"));
    // This answer is queued, so the next save dialog returns this path as if the user had chosen
    // it.
    responder.saveFileAnswers.push_back(pdf);
    ReportCommands::ReportToPDF(source);

    EXPECT_EQ(busy, ShownThenHidden);
    EXPECT_TRUE(responder.messageBoxTexts().isEmpty()) << responder.messageBoxTexts().join("|").toStdString();
    // Exactly one dialog appears, the save dialog: no printer dialog and no message box.
    ASSERT_EQ(responder.shown.size(), 1);
    const platform::SaveFileRequest& request = responder.shown[0].saveFile;
    // With its extension: "Tidemark" alone is the data folder's name, which a desktop's chooser
    // goes into on Return.
    EXPECT_EQ(request.suggestedFileName, QStringLiteral("Tidemark.pdf"));
    ASSERT_EQ(request.filters.size(), 1);
    EXPECT_EQ(request.filters[0].name, QStringLiteral("PDF"));
    // The filter's extension comes without the dot that the source's Extensions holds.
    EXPECT_EQ(request.filters[0].extensions, QStringList{QStringLiteral("pdf")});
    EXPECT_EQ(myName, QStringLiteral("Ann Example"));
    EXPECT_EQ(myDOB, QStringLiteral("7 Mar 1960")); // the short date of the tests' language, C

    ASSERT_TRUE(QFile::exists(pdf));
    // QFile::copy does not overwrite an existing file, so any older copy is removed first.
    QFile::remove(QStringLiteral(TIDEMARK_BINARY_DIR "/report-review.pdf"));
    QFile::copy(pdf, QStringLiteral(TIDEMARK_BINARY_DIR "/report-review.pdf")); // for review, not compared
    EXPECT_EQ(testsupport::pdfInfo(pdf).value(QStringLiteral("Title")), QStringLiteral("Tidemark PDF Report"));
    EXPECT_EQ(testsupport::pdfInfo(pdf).value(QStringLiteral("Author")), QStringLiteral("Tidemark"));
    // startsWith is used because only the leading size in points is compared.
    EXPECT_TRUE(
        testsupport::pdfInfo(pdf).value(QStringLiteral("Page size")).startsWith(QStringLiteral("578 x 758 pts")));
    // There are two pages: the readings page, then the summary page.
    EXPECT_EQ(testsupport::pdfInfo(pdf).value(QStringLiteral("Pages")), QStringLiteral("2"));

    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    const QString report = pages[0];
    for (const char* text : {"Tidemark Report:", "Ann Example", "7 Mar 1960", "Date and Time", "Page #"})
        EXPECT_TRUE(report.contains(QString::fromUtf8(text))) << text;
    // The period's readings oldest first, the one without a value included, none from outside.
    qsizetype last = -1;
    for (const char* medication : {"First", "Second", "Third", "Empty", "Last"}) {
        const qsizetype at = report.indexOf(QString::fromUtf8(medication));
        EXPECT_GT(at, last) << medication;
        last = at;
    }
    EXPECT_FALSE(report.contains(QStringLiteral("Prior")));
    EXPECT_FALSE(report.contains(QStringLiteral("Later")));
    EXPECT_FALSE(report.contains(QStringLiteral("999")));

    const QString summary = pages[1];
    for (const char* text : {"This graph shows your data averaged over 30 days in mg/dL", "12 AM", "12 PM",
                             "75TH PERCENTILE", "Summary Statistics", "Reporting Period:", "30 days", "Total Readings:",
                             "Average Reading:", "145.0 mg/dL", "Estimated A1C Analysis", "Estimated A1C:", "6.7%",
                             "Category:", "Diabetes", "Reference Ranges:", "* This is an estimate only."})
        EXPECT_TRUE(summary.contains(QString::fromUtf8(text))) << text;
    // The \b after the 4 keeps a count such as 40 or 45 from passing.
    EXPECT_TRUE(summary.contains(QRegularExpression(QStringLiteral("Total Readings:\\s+4\\b"))));
    // The hourly statistics the chart drew are left in the window's values.
    ASSERT_EQ(lowValues.size(), 24);
    // lowValues and highValues belong to the base fixture, and the chart's hourly band is left
    // there, 24 entries long.
    EXPECT_EQ(lowValues[7], 150);
    // Hour 7 holds only the 07:59:30 reading of 150, and hour 23 only the 23:59:30 reading of 200,
    // so each band's ends equal that reading.
    EXPECT_EQ(highValues[23], 200);
    EXPECT_EQ(lowValues[9], 100) << "the reading without a value counts in no hour";

    // The viewer shows the saved file; a second report goes to the same viewer.
    auto* viewer = window_PDFView();
    EXPECT_TRUE(viewer->Visible());
    EXPECT_EQ(viewer->PDFViewer()->FilePath(), QDir::toNativeSeparators(pdf));
    EXPECT_EQ(viewer->PDFViewer()->PageCount(), 2);
    const QString second = output(QStringLiteral("second.pdf"));
    responder.saveFileAnswers.push_back(second);
    ReportCommands::ReportToPDF(source);
    // A second report reuses the open viewer instead of opening another, and loads the new file
    // into it.
    EXPECT_EQ(window_PDFView(), viewer);
    EXPECT_EQ(viewer->PDFViewer()->FilePath(), QDir::toNativeSeparators(second));
    // The viewer is deleted so the next test starts without one.
    delete viewer;
}

TEST_F(ReportCommandsTest, PrintingToAFileGivesThePagesOfThePdf) {
    const QString pdf = output(QStringLiteral("report.pdf"));
    responder.saveFileAnswers.push_back(pdf);
    ReportCommands::ReportToPDF(source);

    const QString printed = output(QStringLiteral("printed.pdf"));
    responder.printerAnswers.push_back(true);
    // This runs on the printer before printing, so the output goes to a PDF file that pdftotext
    // can read back instead of to a device.
    responder.printerSetup = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
    };
    // The earlier PDF run's calls and dialogs are cleared, so only the print run's are checked.
    busy.clear();
    responder.clear();
    ReportCommands::PrintReport(source);
    // Closes the viewer that the earlier PDF run opened.
    delete window_PDFView();

    EXPECT_EQ(busy, ShownThenHidden);
    ASSERT_EQ(responder.shown.size(), 1);
    // The only dialog the print run shows is the printer dialog.
    EXPECT_EQ(responder.shown[0].kind, platform::ScriptedDialogResponder::Shown::Printer);
    ASSERT_TRUE(QFile::exists(printed));
    EXPECT_EQ(testsupport::pdfInfo(printed).value(QStringLiteral("Pages")), QStringLiteral("2"));
    // Both files must have the same words on the same pages, so printing draws the same report as
    // the PDF export.
    EXPECT_EQ(words(pdfPages(printed)), words(pdfPages(pdf)));
}

TEST_F(ReportCommandsTest, PrintAndPdfEndingsWithAMessage) {
    using Command = void (*)(ReportSource&);
    // Both commands go through the same three endings, so one loop covers them with the same
    // expectations.
    const std::pair<const char*, Command> commands[] = {{"print", &ReportCommands::PrintReport},
                                                        {"pdf", &ReportCommands::ReportToPDF}};
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        // Editing: only the refusal; nothing computed, nothing written to the application.
        myName = QStringLiteral("before");
        source.Editing = true;
        busy.clear();
        responder.clear();
        command(source);
        EXPECT_EQ(responder.messageBoxTexts(),
                  QStringList{QStringLiteral("A report can not be done while editing or creating a reading")});
        // The one dialog is the refusal message itself.
        EXPECT_EQ(responder.shown.size(), 1);
        EXPECT_EQ(myName, QStringLiteral("before"));
        EXPECT_EQ(busy, ShownThenHidden);
        source.Editing = false;

        // A period without readings ("1 year" back from 2025-03-31 starts on 2024-03-31).
        StoreFixture empty({reading("2024-03-30 12:00:00", 120)});
        source.StorePath = empty.storePath();
        source.PeriodIndex = 3;
        busy.clear();
        responder.clear();
        command(source);
        EXPECT_EQ(responder.messageBoxTexts(),
                  QStringList{QStringLiteral("No readings found for the specified date range.")});
        EXPECT_EQ(responder.shown.size(), 1) << "no printer or save dialog";
        EXPECT_EQ(busy, ShownThenHidden);
        // The period is restored so the next step uses 30 days again.
        source.PeriodIndex = 0;

        // No store: the statistics stay silent; the name is handed on all the same.
        empty.removeStore();
        busy.clear();
        responder.clear();
        command(source);
        EXPECT_EQ(responder.messageBoxTexts(), QStringList{QStringLiteral("Database not found.")});
        EXPECT_EQ(responder.shown.size(), 1);
        // myName comes back with the fixture's name even though the store is missing, so handing
        // on the name does not depend on the store.
        EXPECT_EQ(myName, QStringLiteral("Ann Example"));
        EXPECT_FALSE(QFile::exists(empty.storePath())) << "no empty store is made";
        EXPECT_EQ(busy, ShownThenHidden);
    }
}

TEST_F(ReportCommandsTest, CancelledDialogsWriteNothing) {
    ReportCommands::ReportToPDF(source); // the save dialog has no answer: cancelled
    ReportCommands::PrintReport(source); // the printer dialog has no answer: cancelled
    // Each cancelled command still shows and hides the busy state once, in the order the commands
    // ran.
    EXPECT_EQ(busy, (QList<bool>{true, false, true, false}));
    EXPECT_TRUE(responder.messageBoxTexts().isEmpty());
    EXPECT_EQ(responder.shown.size(), 2);
    // Nothing is written into out: neither command leaves a partial file after a cancel.
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

TEST_F(ReportCommandsTest, FailuresAreShownAndLeaveNoFile) {
    // The PDF cannot be written where the user chose: an error, no file, no viewer.
    const QString nowhere = output(QStringLiteral("missing/report.pdf"));
    responder.saveFileAnswers.push_back(nowhere);
    ReportCommands::ReportToPDF(source);
    ASSERT_EQ(responder.messageBoxTexts().size(), 1);
    // The message starts with the fixed prefix, and the write error's detail follows it.
    EXPECT_TRUE(responder.messageBoxTexts()[0].startsWith(QStringLiteral("Error writing file: ")));
    // No half-written file is left at the chosen path.
    EXPECT_FALSE(QFile::exists(nowhere));
    EXPECT_EQ(busy, ShownThenHidden);

    // Printer settings whose page cannot hold the report: the run fails with a message and
    // no summary page is drawn.
    QTemporaryDir resources;
    QFile settings(resources.filePath(QStringLiteral("PrinterSetup.txt")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("paper=Custom\nwidth=100\nheight=100\n");
    settings.close();
    // Pointing the source at these settings is what brings the small paper into the print run.
    source.PrinterSettingsPath = settings.fileName();
    responder.printerAnswers.push_back(true);
    responder.printerSetup = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output(QStringLiteral("printed.pdf")));
    };
    busy.clear();
    responder.clear();
    ReportCommands::PrintReport(source);
    ASSERT_EQ(responder.messageBoxTexts().size(), 1);
    // The print failure is reported with the general "Error: " prefix, and the busy state is still
    // hidden afterwards.
    EXPECT_TRUE(responder.messageBoxTexts()[0].startsWith(QStringLiteral("Error: ")));
    EXPECT_EQ(busy, ShownThenHidden);
}

namespace {

// The workbook as openpyxl reads it, as JSON: sheets, cells by name, fonts, borders,
// alignments and column widths.
QJsonObject readWorkbook(const QString& path) {
    // Every cell with a value or a style is listed, so an empty cell that still has a border shows
    // up with a null value and type NoneType. Widths are listed only for columns given a custom
    // width, each as [first column, last column, width].
    const QString script = QStringLiteral(R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
cells = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is not None or c.has_style:
            cells[c.coordinate] = {
                "value": c.value, "type": type(c.value).__name__, "bold": bool(c.font.b),
                "border": [c.border.left.style, c.border.top.style, c.border.right.style, c.border.bottom.style],
                "align": c.alignment.horizontal}
widths = [[d.min, d.max, d.width] for d in ws.column_dimensions.values() if d.customWidth]
print(json.dumps({"sheets": wb.sheetnames, "cells": cells, "widths": widths, "rows": ws.max_row}))
)");
    // If python fails or prints nothing usable, the parse gives an empty object, and every lookup
    // after it fails its check instead of crashing.
    return QJsonDocument::fromJson(testsupport::python(script, {path}).toUtf8()).object();
}

QJsonObject cell(const QJsonObject& workbook, const char* name) {
    // A cell that openpyxl did not list comes back as an empty object, which the isEmpty checks
    // take to mean no cell at all.
    return workbook[QStringLiteral("cells")].toObject()[QString::fromLatin1(name)].toObject();
}

// The files a workbook holds, by name, as text; the moments it was made and changed, which
// differ from one export to the next, taken out.
QMap<QString, QString> workbookParts(const QString& path) {
    // Each member of the workbook's zip is read and decoded as UTF-8, giving a map from name to
    // text on which two exports can be compared.
    const QString script = QStringLiteral(R"(
import json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    print(json.dumps({n: z.read(n).decode("utf-8") for n in z.namelist()}))
)");
    // Group 1 keeps the opening created or modified tag with its attributes, and the text up to
    // the next '<' is dropped. Two exports then differ only if something other than those moments
    // differs.
    static const QRegularExpression moment(QStringLiteral("(<dcterms:(created|modified)\\b[^>]*>)[^<]*"));
    const QJsonObject parts = QJsonDocument::fromJson(testsupport::python(script, {path}).toUtf8()).object();
    QMap<QString, QString> texts;
    for (auto it = parts.begin(); it != parts.end(); ++it)
        texts.insert(it.key(), it.value().toString().replace(moment, QStringLiteral("\\1")));
    return texts;
}

// Where two texts first differ, with some of each around it.
std::string firstDifference(const QString& a, const QString& b) {
    // Counts the common prefix. Each shown window starts 30 characters before it, clamped at 0,
    // and runs 60 characters, so a difference at 100 shows characters 70 to 129 of each text.
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const qsizetype from = std::max<qsizetype>(0, at - 30);
    return (QStringLiteral("at %1: ").arg(at) + a.mid(from, 60) + QStringLiteral(" | ") + b.mid(from, 60))
        .toStdString();
}

} // namespace

TEST_F(ReportCommandsTest, WorkbookHoldsThePeriodsReadings) {
    // Nine readings of 153 and one of 152: average 152.9, truncated to 152; the A1C of 152
    // is (152 + 46.7) / 28.7 = 6.92 -> 6.9 (152.9 would give 6.95 -> 7.0).
    StoreFixture averages({reading("2025-03-02 06:00:00", 152, "m0")});
    source.StorePath = averages.storePath();
    QList<TestReading> more;
    for (int i = 1; i <= 9; ++i)
        more.append(reading(QStringLiteral("2025-03-%1 06:00:00").arg(i + 10, 2, 10, QLatin1Char('0')), 153,
                            QStringLiteral("m%1").arg(i)));
    // A dated row with no value is still listed, while a February reading outside the 30 days is
    // left out.
    more.append(reading("2025-03-05 07:00:00", QVariant(), "empty"));
    more.append(reading("2025-02-01 07:00:00", 400, "before"));
    averages.addReadings(more);

    const QString xlsx = output(QStringLiteral("Tidemark.xlsx"));
    responder.saveFileAnswers.push_back(xlsx);
    ReportCommands::ExportToExcel(source);

    EXPECT_EQ(busy, ShownThenHidden);
    EXPECT_EQ(responder.messageBoxTexts(), QStringList{QStringLiteral("Export completed successfully")});
    ASSERT_FALSE(responder.shown.isEmpty());
    EXPECT_EQ(responder.shown[0].saveFile.suggestedFileName, QStringLiteral("Tidemark.xlsx"));
    ASSERT_EQ(responder.shown[0].saveFile.filters.size(), 1);
    EXPECT_EQ(responder.shown[0].saveFile.filters[0].name, QStringLiteral("Excel"));
    // The average written back is the truncated 152, and the A1C is computed from that value, not
    // from 152.9.
    EXPECT_EQ(averageReading, 152);
    EXPECT_DOUBLE_EQ(calcA1C, 6.9);

    const QJsonObject wb = readWorkbook(xlsx);
    EXPECT_EQ(wb[QStringLiteral("sheets")].toArray(), QJsonArray{QStringLiteral("Readings")});
    // These are the header and summary cells, each of which must be bold inside a thick border on
    // all four sides.
    const char* heads[][2] = {{"A1", "Date/Time"},
                              {"B1", "Reading"},
                              {"C1", "Meal"},
                              {"D1", "Medication"},
                              {"E1", "Activity"},
                              {"F1", "Illness"},
                              {"G1", "Stressed"},
                              {"H1", "Routine Change"},
                              {"J1", "Name: Ann Example"},
                              {"K1", "DOB: 7 Mar 1960"},
                              {"J2", "Averge Glucose: 152"},
                              {"J3", "Calculated A1C: 6.9"}};
    for (const auto& head : heads) {
        const QJsonObject c = cell(wb, head[0]);
        EXPECT_EQ(c[QStringLiteral("value")].toString(), QString::fromUtf8(head[1])) << head[0];
        EXPECT_TRUE(c[QStringLiteral("bold")].toBool()) << head[0];
        EXPECT_EQ(c[QStringLiteral("border")].toArray(), (QJsonArray{QStringLiteral("thick"), QStringLiteral("thick"),
                                                                     QStringLiteral("thick"), QStringLiteral("thick")}))
            << head[0];
    }
    // Oldest first: 2025-03-02 (152), 03-05 (no value), 03-11 .. 03-19 (153).
    EXPECT_EQ(wb[QStringLiteral("rows")].toInt(), 12);
    // The header takes row 1, so the oldest reading is in row 2, and with eleven readings the
    // sheet ends at row 12.
    EXPECT_EQ(cell(wb, "A2")[QStringLiteral("value")].toString(), QStringLiteral("2025-03-02 06:00:00"));
    EXPECT_EQ(cell(wb, "B2")[QStringLiteral("value")].toInt(), 152);
    // A whole reading is stored as an integer cell, not as text or as a float.
    EXPECT_EQ(cell(wb, "B2")[QStringLiteral("type")].toString(), QStringLiteral("int"));
    EXPECT_EQ(cell(wb, "D2")[QStringLiteral("value")].toString(), QStringLiteral("m0"));
    // For a reading made by the helper, the meal and routine-change columns are expected to read
    // Before and No.
    EXPECT_EQ(cell(wb, "C2")[QStringLiteral("value")].toString(), QStringLiteral("Before"));
    EXPECT_EQ(cell(wb, "H2")[QStringLiteral("value")].toString(), QStringLiteral("No"));
    EXPECT_EQ(cell(wb, "A3")[QStringLiteral("value")].toString(), QStringLiteral("2025-03-05 07:00:00"));
    EXPECT_EQ(cell(wb, "B3")[QStringLiteral("type")].toString(), QStringLiteral("NoneType")) << "an empty cell, not 0";
    EXPECT_EQ(cell(wb, "D3")[QStringLiteral("value")].toString(), QStringLiteral("empty"));
    for (int i = 1; i <= 9; ++i) {
        // Rows 4 to 12 hold the nine readings of 153 in date order, labelled m1 to m9.
        const QByteArray row = QByteArray::number(i + 3);
        EXPECT_EQ(cell(wb, ("D" + row).constData())[QStringLiteral("value")].toString(), QStringLiteral("m%1").arg(i));
        EXPECT_EQ(cell(wb, ("B" + row).constData())[QStringLiteral("value")].toInt(), 153);
    }
    // A data cell is not bold, has thin borders all round and is aligned left, unlike the header.
    const QJsonObject data = cell(wb, "B4");
    EXPECT_FALSE(data[QStringLiteral("bold")].toBool());
    EXPECT_EQ(data[QStringLiteral("align")].toString(), QStringLiteral("left"));
    EXPECT_EQ(data[QStringLiteral("border")].toArray(), (QJsonArray{QStringLiteral("thin"), QStringLiteral("thin"),
                                                                    QStringLiteral("thin"), QStringLiteral("thin")}));
    EXPECT_TRUE(cell(wb, "I2").isEmpty()) << "column I stays empty";

    // Widths as set, within the writer's padding for the font.
    const QList<std::array<double, 3>> widths = {{1, 1, 22}, {2, 2, 12}, {3, 3, 12},   {4, 4, 22},
                                                 {5, 7, 10}, {8, 8, 14}, {10, 10, 30}, {11, 11, 14}};
    const QJsonArray got = wb[QStringLiteral("widths")].toArray();
    // The count must match too, so no other column may carry a custom width.
    ASSERT_EQ(got.size(), widths.size());
    for (int i = 0; i < widths.size(); ++i) {
        const QJsonArray w = got[i].toArray();
        EXPECT_EQ(w[0].toInt(), widths[i][0]);
        EXPECT_EQ(w[1].toInt(), widths[i][1]);
        EXPECT_GE(w[2].toDouble(), widths[i][2]);
        EXPECT_LT(w[2].toDouble(), widths[i][2] + 1);
    }
}

TEST_F(ReportCommandsTest, WorkbookIsTheSameFileInEveryLanguage) {
    // Readings with fractions, exported as in the person's own language with the C library
    // in it (as the QApplication, or a library that resets the locale, leaves it): a
    // decimal comma would write 98.5 as "98,5", and the column widths and page margins too.
    StoreFixture fractions({reading("2025-03-02 06:00:00", 98.5, "a"), reading("2025-03-03 06:00:00", 100.25, "b"),
                            reading("2025-03-04 06:00:00", 142.3, "c")});
    source.StorePath = fractions.storePath();
    // Exports once in the given locale. A locale the system lacks gives an empty path, and that
    // language is skipped.
    auto exportIn = [&](const QString& language) {
        const QString xlsx = output(language + QStringLiteral(".xlsx"));
        testsupport::ScopedLocale locale(language);
        if (!locale.ok())
            return QString();
        responder.clear();
        responder.saveFileAnswers.push_back(xlsx);
        ReportCommands::ExportToExcel(source);
        EXPECT_EQ(responder.messageBoxTexts(), QStringList{QStringLiteral("Export completed successfully")});
        return xlsx;
    };
    // The "C" export is the reference that every other language's file must match, text for text,
    // once the created and modified moments are removed.
    const QMap<QString, QString> reference = workbookParts(exportIn(QStringLiteral("C")));
    ASSERT_TRUE(reference.contains(QStringLiteral("xl/worksheets/sheet1.xml")))
        << reference.keys().join(' ').toStdString();
    for (const QString& language : testsupport::testLocales()) {
        SCOPED_TRACE(language.toStdString());
        const QString xlsx = exportIn(language);
        if (xlsx.isEmpty())
            continue;
        const QMap<QString, QString> parts = workbookParts(xlsx);
        // Every language must give the same members, and each member must hold the same text.
        EXPECT_EQ(parts.keys(), reference.keys());
        for (auto it = reference.cbegin(); it != reference.cend(); ++it)
            EXPECT_TRUE(parts.value(it.key()) == it.value())
                << it.key().toStdString() << " differs " << firstDifference(parts.value(it.key()), it.value());

        // A spreadsheet reads it, every fraction exactly.
        const QJsonObject wb = readWorkbook(xlsx);
        const struct {
            const char* name;
            double value;
        } numbers[] = {{"B2", 98.5}, {"B3", 100.25}, {"B4", 142.3}};
        // Read back as numbers, the fractions must equal the stored doubles exactly, which a comma
        // written into the XML would break.
        for (const auto& n : numbers)
            EXPECT_EQ(cell(wb, n.name)[QStringLiteral("value")].toDouble(), n.value) << n.name;
    }
}

TEST_F(ReportCommandsTest, WorkbookOfAnEmptyPeriodWithoutAName) {
    // With the name cleared, the name and date-of-birth labels are both expected with nothing
    // after them.
    source.Name.clear();
    source.PeriodIndex = 1; // 60 days back from 2025-03-31: 2025-01-30
    // This reading is one second before the period's first day, so the store holds no reading
    // inside the period.
    StoreFixture old({reading("2025-01-29 23:59:59", 140)});
    source.StorePath = old.storePath();
    const QString xlsx = output(QStringLiteral("empty.xlsx"));
    responder.saveFileAnswers.push_back(xlsx);
    ReportCommands::ExportToExcel(source);
    EXPECT_EQ(responder.messageBoxTexts(), QStringList{QStringLiteral("Export completed successfully")});
    const QJsonObject wb = readWorkbook(xlsx);
    // There are three rows: the header, plus the summary lines in J2 and J3; A2 holds nothing.
    EXPECT_EQ(wb[QStringLiteral("rows")].toInt(), 3);
    EXPECT_TRUE(cell(wb, "A2").isEmpty());
    EXPECT_EQ(cell(wb, "J1")[QStringLiteral("value")].toString(), QStringLiteral("Name: "));
    EXPECT_EQ(cell(wb, "K1")[QStringLiteral("value")].toString(), QStringLiteral("DOB: "));
    // Without readings, the average and the A1C appear as -1.
    EXPECT_EQ(cell(wb, "J2")[QStringLiteral("value")].toString(), QStringLiteral("Averge Glucose: -1"));
    EXPECT_EQ(cell(wb, "J3")[QStringLiteral("value")].toString(), QStringLiteral("Calculated A1C: -1"));
}

TEST_F(ReportCommandsTest, WorkbookEndingsWithAMessage) {
    // Editing: only the refusal.
    source.Editing = true;
    ReportCommands::ExportToExcel(source);
    EXPECT_EQ(responder.messageBoxTexts(),
              QStringList{QStringLiteral("An export can not be done while editing or creating a reading")});
    // The one dialog is the refusal, and no save dialog is shown.
    EXPECT_EQ(responder.shown.size(), 1);
    // The value is still 0 because nothing is computed before the refusal.
    EXPECT_EQ(averageReading, 0);
    source.Editing = false;

    // Cancelled: no message, no file, but the average has been taken (145, see knownReadings).
    responder.clear();
    // No save answer is queued, so the dialog is cancelled.
    ReportCommands::ExportToExcel(source);
    EXPECT_TRUE(responder.messageBoxTexts().isEmpty());
    // The average is already written back although the export was cancelled, so it is taken before
    // the save dialog.
    EXPECT_EQ(averageReading, 145);

    // A place that cannot be written: the writer's error, never the success message.
    const QString nowhere = output(QStringLiteral("missing/Tidemark.xlsx"));
    responder.clear();
    responder.saveFileAnswers.push_back(nowhere);
    ReportCommands::ExportToExcel(source);
    ASSERT_EQ(responder.messageBoxTexts().size(), 1);
    EXPECT_TRUE(responder.messageBoxTexts()[0].startsWith(QStringLiteral("Error: ")));
    EXPECT_FALSE(QFile::exists(nowhere));

    // No store: no connection, and none is made.
    store.removeStore();
    responder.clear();
    responder.saveFileAnswers.push_back(output(QStringLiteral("x.xlsx")));
    ReportCommands::ExportToExcel(source);
    EXPECT_EQ(responder.messageBoxTexts(), QStringList{QStringLiteral("Could not connect to database")});
    // The failed connection must not leave an empty store behind.
    EXPECT_FALSE(QFile::exists(store.storePath()));
    // Nothing is written by any of these runs, even the ones given a save path.
    EXPECT_TRUE(QDir(out.path()).isEmpty());

    // There are four runs, each with one show and one hide, whatever its ending.
    EXPECT_EQ(busy, (QList<bool>{true, false, true, false, true, false, true, false}));
}

TEST_F(ReportCommandsTest, FiguresBeyondAnIntegerAreNeverWrapped) {
    // Readings far beyond what a 64-bit integer holds: the figures are computed in the double
    // the store holds them in. Readings whose sum no double holds have no average to show.
    const QString beyondDouble = QStringLiteral("1") + QString(308, QLatin1Char('0'));
    // cellValue is what the B cells hold: the text 99999999999999999999 is read as its nearest
    // double, 1e20.
    const struct {
        const char* what;
        QList<QVariant> values;
        double cellValue;
        QString average, a1c, pdfAverage, pdfA1C, category;
    } cases[] = {
        {"beyond an integer",
         {QStringLiteral("99999999999999999999")},
         1e20,
         QStringLiteral("100000000000000000000"),
         QStringLiteral("3484320557491289600"),
         QStringLiteral("100000000000000000000.0 mg/dL"),
         QStringLiteral("3484320557491289600.0%"),
         QStringLiteral("Diabetes")},
        {"beyond a double's sum",
         {beyondDouble, beyondDouble},
         1e308,
         QStringLiteral("cannot be computed"),
         QStringLiteral("cannot be computed"),
         QStringLiteral("cannot be computed"),
         QStringLiteral("cannot be computed"),
         QStringLiteral("Invalid")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds a fresh store and points the source at it.
        StoreFixture huge;
        source.StorePath = huge.storePath();
        for (const QVariant& value : c.values)
            huge.addReadings({reading("2025-03-10 08:00:00", value, "huge")});
        responder.clear();
        const QString xlsx = output(QStringLiteral("huge.xlsx"));
        responder.saveFileAnswers.push_back(xlsx);
        ReportCommands::ExportToExcel(source);
        EXPECT_EQ(responder.messageBoxTexts(), QStringList{QStringLiteral("Export completed successfully")});
        const QJsonObject wb = readWorkbook(xlsx);
        EXPECT_EQ(cell(wb, "J2")[QStringLiteral("value")].toString().toStdString(),
                  (QStringLiteral("Averge Glucose: ") + c.average).toStdString());
        const QString a1c = cell(wb, "J3")[QStringLiteral("value")].toString();
        // An expected text starting with 'c' is the "cannot be computed" case and is compared
        // whole; the finite A1C is compared by ratio instead.
        if (c.a1c.startsWith(QLatin1Char('c'))) {
            EXPECT_EQ(a1c.toStdString(), (QStringLiteral("Calculated A1C: ") + c.a1c).toStdString());
        } else {
            // (1e20 + 46.7) / 28.7, as near as a double and its shortest text come.
            ASSERT_TRUE(a1c.startsWith(QStringLiteral("Calculated A1C: ")));
            // mid(16) skips the 16 characters of "Calculated A1C: ". A ratio within 1e-12 allows
            // for the last digits in the shortest text of a value near 3.48e18.
            EXPECT_NEAR(a1c.mid(16).toDouble() / c.a1c.toDouble(), 1.0, 1e-12) << a1c.toStdString();
        }
        for (const char* name : {"B2", "B3"}) {
            // The single-value case has no B3 cell.
            if (QByteArray(name) == "B3" && c.values.size() < 2)
                continue;
            EXPECT_DOUBLE_EQ(cell(wb, name)[QStringLiteral("value")].toDouble(), c.cellValue) << name;
        }

        responder.clear();
        const QString pdf = output(QStringLiteral("huge.pdf"));
        responder.saveFileAnswers.push_back(pdf);
        ReportCommands::ReportToPDF(source);
        EXPECT_TRUE(responder.messageBoxTexts().isEmpty()) << responder.messageBoxTexts().join("|").toStdString();
        const QStringList pages = pdfPages(pdf);
        ASSERT_EQ(pages.size(), 2);
        // Newlines become spaces, so a label and its value that pdftotext puts on separate lines
        // still match.
        const QString summary = QString(pages[1]).replace(QLatin1Char('\n'), QLatin1Char(' '));
        EXPECT_TRUE(summary.contains(QStringLiteral("Average Reading: ") + c.pdfAverage)) << summary.toStdString();
        EXPECT_TRUE(summary.contains(QStringLiteral("Category: ") + c.category)) << summary.toStdString();
        if (c.pdfA1C.startsWith(QLatin1Char('c'))) {
            EXPECT_TRUE(summary.contains(QStringLiteral("Estimated A1C: ") + c.pdfA1C)) << summary.toStdString();
        }
        // No negative figure, such as -1, and no lowercase inf or nan may appear anywhere on the
        // summary page.
        EXPECT_FALSE(summary.contains(QRegularExpression(QStringLiteral("(^|\\s)-\\d|inf|nan"))))
            << summary.toStdString();
        // Closes the viewer each run opens, so the next case starts without one.
        delete window_PDFView();
    }
}

TEST_F(ReportCommandsTest, WorkbookCellsAreTheStoredValuesEveryOne) {
    // Every cell of the sheet, header and readings, for values of every kind the store can
    // hold: texts in ASCII and beyond it, empty and null texts, a text that is not UTF-8, a
    // blob, characters that XML escapes, readings as numbers, as texts and as nothing.
    StoreFixture kinds;
    source.StorePath = kinds.storePath();
    {
        platform::SQLiteDatabase db{platform::FolderItem(kinds.storePath())};
        db.Connect();
        // The rows are written with raw SQL, so the columns hold values the helper cannot give:
        // NULLs, a blob, a text cast from bytes, numbers in text columns, and texts in the reading
        // column.
        db.ExecuteSQL(QStringLiteral(
            "INSERT INTO Readings (DateTime, Reading, Meal, Medication, Activity, Illness, Stressed, RoutineChange) "
            "VALUES ('2025-03-02 08:00:00', 120, 'Before', 'Metformin 500 mg', 'None', 'No', 'No', 'No'),"
            " ('2025-03-03 09:30:00', NULL, NULL, '', 'Walk', 'Yes', 'Yes', 'Yes'),"
            " ('2025-03-04 12:00:00', 'abc', 'Après repas', 'Café — 2 cups', 'Vélo', 'Grippe', 'Oui', '日本'),"
            " ('2025-03-05 13:00:00', ' 140 ', 'After', X'C3A9', 5, 2.5, 'No', 'No'),"
            " ('2025-03-06 14:00:00', 98.5, 'a \"quoted\" <tag> & amp', 'Line1' || char(10) || 'Line2', 'No', 'No',"
            "  'No', 'No'),"
            " ('2025-03-07 15:00:00', 9007199254740993, '  ', CAST(X'FF41' AS TEXT), ' padded ', 'No', 'No', 'No'),"
            " ('2025-03-08 06:00:00', '   ', 'Before', 'x', 'y', 'z', 'No', 'No')"));
        db.Close();
    }
    const QString xlsx = output(QStringLiteral("kinds.xlsx"));
    responder.saveFileAnswers.push_back(xlsx);
    ReportCommands::ExportToExcel(source);
    ASSERT_EQ(responder.messageBoxTexts(), QStringList{QStringLiteral("Export completed successfully")});
    // Each cell as "s:" and its text, "n:" and its number, or "-" for a cell without a value
    // that keeps its format; rows as the sheet numbers them.
    const struct {
        // Row 7's 9007199254740993 is 2^53 + 1, which no double holds exactly. It is expected as
        // its text, so the reading is never rounded to a neighbouring double.
        int row;
        std::array<const char*, 8> cells;
    } rows[] = {
        {1,
         {"s:Date/Time", "s:Reading", "s:Meal", "s:Medication", "s:Activity", "s:Illness", "s:Stressed",
          "s:Routine Change"}},
        {2, {"s:2025-03-02 08:00:00", "n:120", "s:Before", "s:Metformin 500 mg", "s:None", "s:No", "s:No", "s:No"}},
        {3, {"s:2025-03-03 09:30:00", "-", "-", "-", "s:Walk", "s:Yes", "s:Yes", "s:Yes"}},
        {4,
         {"s:2025-03-04 12:00:00", "s:abc", "s:Après repas", "s:Café — 2 cups", "s:Vélo", "s:Grippe", "s:Oui",
          "s:日本"}},
        {5, {"s:2025-03-05 13:00:00", "n:140", "s:After", "s:é", "s:5", "s:2.5", "s:No", "s:No"}},
        {6,
         {"s:2025-03-06 14:00:00", "n:98.5", "s:a \"quoted\" <tag> & amp", "s:Line1\nLine2", "s:No", "s:No", "s:No",
          "s:No"}},
        {7,
         {"s:2025-03-07 15:00:00", "s:9007199254740993", "s:  ",
          "s:\xEF\xBF\xBD"
          "A",
          "s: padded ", "s:No", "s:No", "s:No"}},
        {8, {"s:2025-03-08 06:00:00", "-", "s:Before", "s:x", "s:y", "s:z", "s:No", "s:No"}},
    };
    // J3 is the A1C of the truncated average in J2: (1501199875790225 + 46.7) / 28.7 =
    // 52306615881194.14 -> 52306615881194.1.
    const char* summary[][2] = {{"J1", "s:Name: Ann Example"},
                                {"K1", "s:DOB: 7 Mar 1960"},
                                {"J2", "s:Averge Glucose: 1501199875790225"},
                                {"J3", "s:Calculated A1C: 52306615881194.1"}};
    QMap<QString, QString> expected;
    for (const auto& r : rows)
        for (int column = 0; column < 8; ++column)
            expected.insert(QChar(u'A' + column) + QString::number(r.row), QString::fromUtf8(r.cells[size_t(column)]));
    for (const auto& s : summary)
        expected.insert(QString::fromLatin1(s[0]), QString::fromUtf8(s[1]));

    const QJsonObject wb = readWorkbook(xlsx);
    EXPECT_EQ(wb[QStringLiteral("sheets")].toArray(), QJsonArray{QStringLiteral("Readings")});
    const QJsonObject cells = wb[QStringLiteral("cells")].toObject();
    // Both key lists are sorted, so equality means the sheet has exactly the expected cells.
    EXPECT_EQ(cells.keys(), QStringList(expected.keys())) << "no cell more, none less";
    const QJsonArray thick = {QStringLiteral("thick"), QStringLiteral("thick"), QStringLiteral("thick"),
                              QStringLiteral("thick")};
    const QJsonArray thin = {QStringLiteral("thin"), QStringLiteral("thin"), QStringLiteral("thin"),
                             QStringLiteral("thin")};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QJsonObject c = cells[it.key()].toObject();
        const QString type = c[QStringLiteral("type")].toString();
        // A "-" cell exists only for its style, and openpyxl sees it with no value.
        if (it.value() == QStringLiteral("-")) {
            EXPECT_EQ(type, QStringLiteral("NoneType"));
        } else if (it.value().startsWith(QStringLiteral("n:"))) {
            // Either Python number type is accepted, and only the value is compared.
            EXPECT_TRUE(type == QStringLiteral("int") || type == QStringLiteral("float")) << type.toStdString();
            EXPECT_EQ(c[QStringLiteral("value")].toDouble(), it.value().mid(2).toDouble());
        } else {
            EXPECT_EQ(type, QStringLiteral("str"));
            EXPECT_EQ(c[QStringLiteral("value")].toString().toStdString(), it.value().mid(2).toStdString());
        }
        // The header row and the summary block bold in thick borders; the readings in thin
        // borders, aligned left.
        const bool header = it.key().mid(1) == QStringLiteral("1") || it.key().startsWith(QLatin1Char('J')) ||
                            it.key().startsWith(QLatin1Char('K'));
        EXPECT_EQ(c[QStringLiteral("bold")].toBool(), header);
        EXPECT_EQ(c[QStringLiteral("border")].toArray(), header ? thick : thin);
        // Header cells carry no horizontal alignment, which reads back as null and so compares as
        // an empty string.
        EXPECT_EQ(c[QStringLiteral("align")].toString(), header ? QString() : QStringLiteral("left"));
    }
}

TEST_F(ReportCommandsTest, TextsLongerThanACellAreCutAtTheCellsLimitAndCounted) {
    // A cell holds 32,767 characters as the spreadsheet counts them (UTF-16 code units). A
    // longer text is cut there, never inside a character that takes two units; one of exactly
    // that length is kept whole. Every other cell is written as ever.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString ascii(40000, QLatin1Char('a'));
    // The 32,766 b's end one unit before the limit, so the emoji's two units straddle it. The cut
    // keeps only the b's, 32,766 units, rather than half a pair.
    const QString straddling = QString(32766, QLatin1Char('b')) + emoji + QStringLiteral("bb");
    const QString exact(32767, QLatin1Char('c'));
    // Each é is one UTF-16 unit but two UTF-8 bytes, so the limit is counted in units: 33,000 of
    // them are cut at 32,767, not at a byte count.
    const QString accented(33000, QChar(0xE9));
    StoreFixture longTexts({reading("2025-03-02 08:00:00", 120, ascii), reading("2025-03-03 08:00:00", 130, straddling),
                            reading("2025-03-04 08:00:00", 140, exact)});
    TestReading meal = reading("2025-03-05 08:00:00", 150, QStringLiteral("short"));
    // The long text goes into the meal column to show that the limit applies beyond the medication
    // column.
    meal.meal = accented;
    longTexts.addReadings({meal});
    source.StorePath = longTexts.storePath();

    const QString xlsx = output(QStringLiteral("long.xlsx"));
    responder.saveFileAnswers.push_back(xlsx);
    ReportCommands::ExportToExcel(source);
    // Three cells are cut: the a's, the straddling text and the é's. The text of exactly 32,767
    // units is not counted.
    EXPECT_EQ(responder.messageBoxTexts(),
              QStringList{QStringLiteral("Export completed successfully\n\n3 cells were longer than a workbook cell "
                                         "can hold and were cut to their first 32,767 characters.")});

    const QJsonObject wb = readWorkbook(xlsx);
    auto text = [&](const char* name) { return cell(wb, name)[QStringLiteral("value")].toString(); };
    EXPECT_TRUE(text("D2") == ascii.left(32767)) << text("D2").size();
    EXPECT_TRUE(text("D3") == straddling.left(32766)) << text("D3").size();
    EXPECT_TRUE(text("D4") == exact) << text("D4").size();
    EXPECT_TRUE(text("C5") == accented.left(32767)) << text("C5").size();
    EXPECT_EQ(text("D5"), QStringLiteral("short"));
    EXPECT_EQ(text("A5"), QStringLiteral("2025-03-05 08:00:00"));
    EXPECT_EQ(cell(wb, "B5")[QStringLiteral("value")].toDouble(), 150);
    // There are five rows, the header and four readings, with none dropped for its length.
    EXPECT_EQ(wb[QStringLiteral("rows")].toInt(), 5);
}

// The date of birth takes the form of the report's own date in the person's language, with the
// year in full, on the printout, in the PDF and in the workbook: a US reader reads 3/7/1960 as
// March 7, not July 3. The C library runs in the language too, as in the program.
TEST_F(ReportCommandsTest, DateOfBirthReadsAsTheReportsDateWithTheYearInFull) {
    struct Case {
        const char* language;
        const char* reportDate; // the clock's 2025-03-31 in the language's short date
        const char* dob;        // 1960-03-07
    };
    // The report date and the date of birth follow the same pattern, except that the birth year is
    // always four digits, for example 3/31/25 but 3/7/1960 in en_US.
    const Case cases[] = {
        {"en_US", "3/31/25", "3/7/1960"},      {"en_GB", "31/03/2025", "07/03/1960"},
        {"de_DE", "31.03.25", "07.03.1960"},   {"fr_FR", "31/03/2025", "07/03/1960"},
        {"ja_JP", "2025/03/31", "1960/03/07"}, {"tr_TR", "31.03.2025", "7.03.1960"},
    };
    // Restores Qt's default locale when the test ends, however many cases ran.
    struct DefaultLanguage {
        ~DefaultLanguage() { QLocale::setDefault(QLocale::system()); }
    } restore;
    for (const Case& c : cases) {
        const QString language = QString::fromUtf8(c.language);
        SCOPED_TRACE(c.language);
        // Sets the C library's locale with a UTF-8 codeset. A language the system lacks is skipped
        // rather than failed.
        testsupport::ScopedLocale locale(language + QStringLiteral(".UTF-8"));
        if (!locale.ok())
            continue;
        // Qt's default locale is set to the same language, so both libraries format alike.
        QLocale::setDefault(QLocale(language));
        const QString dob = QString::fromUtf8(c.dob);

        const QString printed = output(language + QStringLiteral("-printed.pdf"));
        const QString pdf = output(language + QStringLiteral(".pdf"));
        const QString xlsx = output(language + QStringLiteral(".xlsx"));
        responder.clear();
        responder.printerAnswers.push_back(true);
        // The print run writes to a PDF file, so its header can be read back like the saved PDF's.
        responder.printerSetup = [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
        };
        ReportCommands::PrintReport(source);
        // The answers are taken in order: the PDF report takes the first path and the workbook
        // export the second.
        responder.saveFileAnswers = {pdf, xlsx};
        ReportCommands::ReportToPDF(source);
        ReportCommands::ExportToExcel(source);
        // The print and PDF runs raise no message, and only the export's success appears.
        EXPECT_EQ(responder.messageBoxTexts(), QStringList{QStringLiteral("Export completed successfully")});

        for (const QString& file : {printed, pdf}) {
            const QString header = pdfPages(file).value(0);
            EXPECT_TRUE(header.contains(QStringLiteral("DOB: ") + dob)) << file.toStdString() << "\n"
                                                                        << header.toStdString();
            // The report's own date must appear in the same header, in the language's short form.
            EXPECT_TRUE(header.contains(QString::fromUtf8(c.reportDate))) << file.toStdString();
        }
        EXPECT_EQ(cell(readWorkbook(xlsx), "K1")[QStringLiteral("value")].toString().toStdString(),
                  "DOB: " + dob.toStdString());
        // The date of birth handed back to the application is the same text, with its four-digit
        // year.
        EXPECT_EQ(myDOB.toStdString(), dob.toStdString());
    }
}
