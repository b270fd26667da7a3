#include "reports/ReportCommands.h"

#include "platform/core/Clock.h"
#include "platform/core/EventDispatch.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/SQLiteDatabase.h"
#include "platform/files/IOException.h"
#include "platform/graphics/Graphics.h"
#include "platform/printing/PDFDocument.h"
#include "platform/printing/PrinterJob.h"
#include "platform/printing/PrinterSetup.h"
#include "platform/printing/ReportDocument.h"
#include "platform/printing/SheetWriterFormat.h"
#include "platform/printing/SheetWriterWorkbook.h"
#include "platform/printing/SheetWriterWorksheet.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFileDialog.h"
#include "reports/ReadingStatistics.h"
#include "reports/ReportPeriod.h"
#include "reports/ReportReadings.h"
#include "reports/SummaryPage.h"
#include "reports/window_PDFView.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <memory>

using platform::DatabaseException;
using platform::FolderItem;
using platform::MessageBox;
using platform::RuntimeException;
using platform::SQLiteDatabase;

namespace {

const QString MgPerDl = QStringLiteral("mg/dL");

// The page the readings report and its summary are laid out for: the printable area of US
// Letter less margins of 17 points, in points. The PDF report has this page.
const double PageWidth = 578;
const double PageHeight = 758;

// The factor that shrinks a page laid out for PageWidth (and, with fixedLength, PageHeight) to
// the printable area of the paper chosen, keeping its proportions, as a browser fits a page to
// the paper. Never above 1: on larger paper the page prints at the size it was laid out for.
double shrinkToPaper(const platform::PrinterSetup& setup, bool fixedLength) {
    double factor = std::min(1.0, setup.Width() / PageWidth);
    if (fixedLength)
        factor = std::min(factor, setup.Height() / PageHeight);
    return factor;
}

// Shrunk further than this, the report's smallest text (its readings, 7 points) would print
// under 3.5 points, which nobody reads: such paper is refused.
const double SmallestScale = 0.5;

QString errorMessage(const std::exception& error) {
    if (auto* runtime = dynamic_cast<const RuntimeException*>(&error))
        return runtime->Message;
    return QString::fromUtf8(error.what());
}

// A date format with its year in full: every run of "y" outside quoted text becomes "yyyy".
QString withFullYear(const QString& format) {
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            result += c;
        } else if (!quoted && c == QLatin1Char('y')) {
            while (i + 1 < format.size() && format[i + 1] == QLatin1Char('y'))
                ++i;
            result += QStringLiteral("yyyy");
        } else {
            result += c;
        }
    }
    return result;
}

// The date of birth in the form of the report's own date, the person's language's short date,
// with the year in full: month first in the US ("3/7/1960"), day first in Britain
// ("07/03/1960"), "07.03.1960" in Germany. A date the window cannot hold is shown as its parts.
QString dobText(const ReportSource& source) {
    const QDate date(source.DOBYear, source.DOBMonth, source.DOBDay);
    if (!date.isValid())
        return QStringLiteral("%1/%2/%3").arg(source.DOBDay).arg(source.DOBMonth).arg(source.DOBYear);
    const QLocale language;
    return language.toString(date, withFullYear(language.dateFormat(QLocale::ShortFormat)));
}

// The window's busy overlay, hidden again however the command ends.
class BusyOverlay {
public:
    explicit BusyOverlay(const ReportSource& source) : m_source(source) { set(true); }
    ~BusyOverlay() {
        platform::dispatchEvent([this] { set(false); });
    }
    BusyOverlay(const BusyOverlay&) = delete;
    BusyOverlay& operator=(const BusyOverlay&) = delete;

private:
    void set(bool on) {
        if (m_source.Busy)
            m_source.Busy(on);
    }
    const ReportSource& m_source;
};

// Where the commands keep the hourly percentiles when the window keeps none.
struct HourlyValues {
    explicit HourlyValues(ReportSource& source)
        : low(source.lowValues ? *source.lowValues : m_low), high(source.highValues ? *source.highValues : m_high) {}
    QList<double>& low;
    QList<double>& high;

private:
    QList<double> m_low, m_high;
};

// What the print and PDF commands share up to the rows of the period: the statistics, the
// name and date of birth handed to the report, and the open store. Null when the command has
// ended with a message.
struct ReportRun {
    QDateTime now;
    QString store;
    QString name, dob;
    int days = 0;
    double average = -1;
    int count = 0;
    double a1c = -1;
    std::unique_ptr<SQLiteDatabase> db;
    std::shared_ptr<platform::RowSet> rows;

    ~ReportRun() {
        if (db)
            db->Close();
    }
};

std::unique_ptr<ReportRun> prepareReport(ReportSource& source) {
    if (source.Editing) {
        MessageBox(QStringLiteral("A report can not be done while editing or creating a reading"));
        return nullptr;
    }
    auto run = std::make_unique<ReportRun>();
    run->now = platform::Clock::Now();
    run->days = ReportPeriod::daysForIndex(source.PeriodIndex);
    const ReportPeriod period = ReportPeriod::forDays(run->days, run->now);
    run->store = source.StorePath;
    run->average = ReadingStatistics::GetAverageReadingForDaysWithCount(run->store, run->days, run->count, run->now);
    run->a1c = ReadingStatistics::CalculateA1CFromAverage(run->average, MgPerDl);

    // The report's page header shows the name and date of birth as they stand in the window.
    run->name = source.Name;
    run->dob = dobText(source);
    if (source.myName)
        *source.myName = run->name;
    if (source.myDOB)
        *source.myDOB = run->dob;

    if (run->store.isEmpty() || !FolderItem(run->store).Exists()) {
        MessageBox(QStringLiteral("Database not found."));
        return nullptr;
    }
    auto db = std::make_unique<SQLiteDatabase>(FolderItem(run->store));
    try {
        db->Connect();
    } catch (const DatabaseException& error) {
        platform::DatabaseErrorBox(error.ErrorNumber, error.Message);
        return nullptr;
    }
    run->db = std::move(db);
    run->rows = run->db->SelectSQL(ReportPeriod::rowQuery(), {period.lowerBound(), period.upperBound()});
    if (!run->rows || run->rows->RowCount() == 0) {
        MessageBox(QStringLiteral("No readings found for the specified date range."));
        return nullptr;
    }
    return run;
}

bool connect(SQLiteDatabase& db) {
    try {
        db.Connect();
        return true;
    } catch (const DatabaseException&) {
        return false;
    }
}

// A whole number held in a double, in full ("100000000000000000000", not "1e+20").
QString wholeNumberText(double value) {
    if (!std::isfinite(value))
        return ReadingStatistics::notComputedText();
    return QString::number(value, 'f', 0);
}

// The shortest text that reads back as the same double: 6.9 stays "6.9", -1 stays "-1".
QString shortestText(double value) {
    if (!std::isfinite(value))
        return ReadingStatistics::notComputedText();
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Integers up to 2^53 are exact in a double, and so in a number cell.
constexpr qint64 ExactInDouble = qint64(1) << 53;

// Writes a text cell; a text longer than a cell holds is cut to fit, and counted in cut.
void writeText(platform::SheetWriterWorksheet& sheet, int column, int row, QByteArray utf8,
               platform::SheetWriterFormat* format, int& cut) {
    if (platform::SheetWriterWorksheet::FitToCell(utf8))
        ++cut;
    sheet.SetCellUtf8Text(column, row, utf8, format);
}

// The reading cell holds the stored value as it is: a number as a number cell, as long as
// the cell can hold it exactly, and anything else as the text the store holds. A reading
// without a value stays an empty cell rather than a reading of 0.
void writeReading(platform::SheetWriterWorksheet& sheet, int row, const platform::RowSet& rows, qint64 index,
                  int column, platform::SheetWriterFormat* format, int& cut) {
    const QVariant value = rows.ValueAt(index, column);
    if (value.isNull()) {
        sheet.SetCellBlank(1, row, format);
        return;
    }
    // A number's text is never empty; only a text needs reading as one.
    const bool number = value.typeId() == QMetaType::Int || value.typeId() == QMetaType::UInt ||
                        value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::ULongLong ||
                        value.typeId() == QMetaType::Double;
    const QString text = number ? QString() : rows.StringValueAt(index, column);
    if (!number && text.trimmed().isEmpty()) {
        sheet.SetCellBlank(1, row, format);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        bool isInteger = false;
        const qint64 integer = value.toLongLong(&isInteger);
        if (isInteger && integer <= ExactInDouble && integer >= -ExactInDouble) {
            sheet.SetCellNumericValue(1, row, double(integer), format);
            return;
        }
        break;
    }
    case QMetaType::Double:
        if (std::isfinite(value.toDouble())) {
            sheet.SetCellNumericValue(1, row, value.toDouble(), format);
            return;
        }
        break;
    default: {
        // A number stored as text by another program.
        bool isNumber = false;
        const double number = QLocale::c().toDouble(text.trimmed(), &isNumber);
        if (isNumber && std::isfinite(number)) {
            sheet.SetCellNumericValue(1, row, number, format);
            return;
        }
        break;
    }
    }
    writeText(sheet, 1, row, (number ? rows.StringValueAt(index, column) : text).toUtf8(), format, cut);
}

void reportFailed(const ReportReadings& report) {
    MessageBox(QStringLiteral("Error: The report could not be laid out. ") + report.LastError());
}

} // namespace

void ReportCommands::PrintReport(ReportSource& source) {
    BusyOverlay busy(source);
    try {
        auto run = prepareReport(source);
        if (!run)
            return;

        platform::PrinterSetup setup;
        if (!source.PrinterSettingsPath.isEmpty() && FolderItem(source.PrinterSettingsPath).Exists())
            setup.LoadSettingsFile(source.PrinterSettingsPath);

        auto job =
            platform::PrinterJob::ShowPrinterDialog(setup, QStringLiteral("Tidemark Report"), source.ProtectedFiles);
        if (!job)
            return;
        // Paper narrower than the report, or shorter than its summary, gets the pages shrunk
        // whole: the readings' pages keep their width and take the paper's proportions, so they
        // hold more rows; the summary keeps its proportions too.
        const double readingsScale = shrinkToPaper(setup, false);
        const double summaryScale = shrinkToPaper(setup, true);
        if (std::min(readingsScale, summaryScale) < SmallestScale) {
            MessageBox(QStringLiteral("Error: The paper chosen is too small for the report, which would print at less "
                                      "than half its size. Nothing was printed; choose a larger paper."));
            return;
        }
        ReportReadings report;
        report.myName = run->name;
        report.myDOB = run->dob;
        if (!report.Run(*run->rows, setup.Width() / readingsScale, setup.Height() / readingsScale)) {
            reportFailed(report);
            return;
        }
        platform::Graphics& paper = job->Graphics();
        platform::Graphics readingsPages = paper.Scaled(readingsScale);
        report.Document()->Print(readingsPages);
        platform::Graphics summaryPage = paper.Scaled(summaryScale);
        HourlyValues hourly(source);
        SummaryPage(run->store, run->now, hourly.low, hourly.high)
            .AddSummaryPageToDocument(summaryPage, run->days, run->average, run->a1c, run->count);
        job->End();
        // Pages chosen beyond the report print nothing, which the person would otherwise only
        // find out at the printer.
        if (job->PrintedPageCount() == 0)
            MessageBox(QStringLiteral("Nothing was printed: the report has %1 pages, and none of them is among the "
                                      "pages chosen.")
                           .arg(job->PageCount()));
    } catch (const std::exception& error) {
        MessageBox(QStringLiteral("Error: ") + errorMessage(error));
    }
}

void ReportCommands::ReportToPDF(ReportSource& source) {
    BusyOverlay busy(source);
    try {
        auto run = prepareReport(source);
        if (!run)
            return;

        platform::SaveFileDialog dialog;
        dialog.InitialFolder = source.SaveFolder;
        dialog.Protected = source.ProtectedFiles;
        dialog.Filter = {source.PDFFileType};
        // With its extension: "Tidemark" alone names the data folder that stands in Documents, and
        // a desktop's chooser goes into that folder on Save or Return rather than saving.
        dialog.SuggestedFileName = QStringLiteral("Tidemark.pdf");
        const QString target = dialog.ShowModal();
        if (target.isEmpty())
            return;

        platform::PDFDocument pdf(PageWidth, PageHeight);
        pdf.Title = QStringLiteral("Tidemark PDF Report");
        pdf.Author = QStringLiteral("Tidemark");
        platform::Graphics& g = pdf.Graphics();
        ReportReadings report;
        report.myName = run->name;
        report.myDOB = run->dob;
        // A run that cannot be laid out leaves no file behind: an empty report is no report.
        if (!report.Run(*run->rows, pdf)) {
            reportFailed(report);
            return;
        }
        report.Document()->Print(g);
        HourlyValues hourly(source);
        SummaryPage(run->store, run->now, hourly.low, hourly.high)
            .AddSummaryPageToDocument(g, run->days, run->average, run->a1c, run->count);

        try {
            pdf.Save(target);
        } catch (const platform::IOException& error) {
            MessageBox(QStringLiteral("Error writing file: ") + error.Message);
            return;
        }
        window_PDFView()->LoadPDF(FolderItem(target));
        window_PDFView()->Show();
    } catch (const std::exception& error) {
        MessageBox(QStringLiteral("Error: ") + errorMessage(error));
    }
}

void ReportCommands::ExportToExcel(ReportSource& source) {
    BusyOverlay busy(source);
    std::unique_ptr<SQLiteDatabase> db;
    try {
        if (source.Editing) {
            MessageBox(QStringLiteral("An export can not be done while editing or creating a reading"));
            return;
        }
        const QDateTime now = platform::Clock::Now();
        const int days = ReportPeriod::daysForIndex(source.PeriodIndex);
        const ReportPeriod period = ReportPeriod::forDays(days, now);
        const QString store = source.StorePath;
        // Truncated toward zero, so -1 (no value) stays -1. Kept in the double it comes in:
        // readings beyond what a 64-bit integer holds would wrap in one.
        const double averageReading = std::trunc(ReadingStatistics::GetAverageReading(store, days, now));
        if (source.AverageReading)
            *source.AverageReading = averageReading;

        platform::SaveFileDialog dialog;
        dialog.InitialFolder = source.SaveFolder;
        dialog.Protected = source.ProtectedFiles;
        dialog.Filter = {source.WorkbookFileType};
        dialog.SuggestedFileName = QStringLiteral("Tidemark.xlsx");
        const QString target = dialog.ShowModal();
        if (target.isEmpty())
            return;

        db = std::make_unique<SQLiteDatabase>(FolderItem(store));
        if (store.isEmpty() || !connect(*db)) {
            MessageBox(QStringLiteral("Could not connect to database"));
            return;
        }

        platform::SheetWriterWorkbook workbook(target);
        platform::SheetWriterWorksheet* sheet = workbook.AddWorksheet(QStringLiteral("Readings"));
        sheet->SetColumnWidth(0, 0, 22);
        sheet->SetColumnWidth(1, 1, 12);
        sheet->SetColumnWidth(2, 2, 12);
        sheet->SetColumnWidth(3, 3, 22);
        sheet->SetColumnWidth(4, 6, 10);
        sheet->SetColumnWidth(7, 7, 14);
        sheet->SetColumnWidth(9, 9, 30);
        sheet->SetColumnWidth(10, 10, 14);

        platform::SheetWriterFormat* header = workbook.AddFormat();
        header->SetBorder(15, 5);
        header->SetBold(true);
        const QStringList titles = {QStringLiteral("Date/Time"), QStringLiteral("Reading"),
                                    QStringLiteral("Meal"),      QStringLiteral("Medication"),
                                    QStringLiteral("Activity"),  QStringLiteral("Illness"),
                                    QStringLiteral("Stressed"),  QStringLiteral("Routine Change")};
        for (int column = 0; column < titles.size(); ++column)
            sheet->SetCellText(column, 0, titles[column], header);
        // A text longer than a cell holds is cut to fit rather than refusing the whole period.
        int cut = 0;
        // Without a name no date of birth is written.
        if (!source.Name.isEmpty()) {
            writeText(*sheet, 9, 0, (QStringLiteral("Name: ") + source.Name).toUtf8(), header, cut);
            sheet->SetCellText(10, 0, QStringLiteral("DOB: ") + dobText(source), header);
        } else {
            sheet->SetCellText(9, 0, QStringLiteral("Name: "), header);
            sheet->SetCellText(10, 0, QStringLiteral("DOB: "), header);
        }
        sheet->SetCellText(9, 1, QStringLiteral("Averge Glucose: ") + wholeNumberText(averageReading), header);
        const double calcA1C = ReadingStatistics::CalculateA1CFromAverage(averageReading, MgPerDl);
        if (source.CalcA1C)
            *source.CalcA1C = calcA1C;
        sheet->SetCellText(9, 2, QStringLiteral("Calculated A1C: ") + shortestText(calcA1C), header);

        auto rows = db->SelectSQL(ReportPeriod::rowQuery(), {period.lowerBound(), period.upperBound()});
        platform::SheetWriterFormat* data = workbook.AddFormat();
        data->SetBorder(15, 1);
        data->SetHorizontalAlignment(1);
        // A period without readings writes no reading row, and asks the rows for no column.
        if (rows->RowCount() > 0) {
            // The columns are looked up once, and each text goes from the stored bytes to the cell
            // without a round trip through UTF-16.
            const int dateTime = rows->ColumnIndex(QStringLiteral("DateTime"));
            const int reading = rows->ColumnIndex(QStringLiteral("Reading"));
            const int textColumns[] = {
                rows->ColumnIndex(QStringLiteral("Meal")),     rows->ColumnIndex(QStringLiteral("Medication")),
                rows->ColumnIndex(QStringLiteral("Activity")), rows->ColumnIndex(QStringLiteral("Illness")),
                rows->ColumnIndex(QStringLiteral("Stressed")), rows->ColumnIndex(QStringLiteral("RoutineChange"))};
            int row = 1;
            for (qint64 index = 0; index < rows->RowCount(); ++index) {
                writeText(*sheet, 0, row, rows->Utf8StringValueAt(index, dateTime), data, cut);
                // A reading without a value stays an empty cell rather than a reading of 0.
                writeReading(*sheet, row, *rows, index, reading, data, cut);
                for (int i = 0; i < 6; ++i)
                    writeText(*sheet, 2 + i, row, rows->Utf8StringValueAt(index, textColumns[i]), data, cut);
                ++row;
            }
        }
        workbook.Close();
        static_assert(platform::SheetWriterWorksheet::MaxCellTextLength == 32767, "the message names the limit");
        QString done = QStringLiteral("Export completed successfully");
        if (cut == 1)
            done += QStringLiteral("\n\n1 cell was longer than a workbook cell can hold and was cut to its first "
                                   "32,767 characters.");
        else if (cut > 1)
            done += QStringLiteral("\n\n%1 cells were longer than a workbook cell can hold and were cut to their "
                                   "first 32,767 characters.")
                        .arg(cut);
        MessageBox(done);
    } catch (const std::exception& error) {
        MessageBox(QStringLiteral("Error: ") + errorMessage(error));
    }
    if (db)
        db->Close();
}
