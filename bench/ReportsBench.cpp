// The statistics, the PDF report and the workbook export over the "1 year" period, which
// takes in every reading of the store.
#include "BenchEnv.h"
#include "BenchUi.h"
#include "Scenario.h"

#include "app/Tidemark.h"
#include "reports/ReadingStatistics.h"
#include "reports/ReportCommands.h"
#include "reports/ReportPeriod.h"
#include "reports/ReportReadings.h"
#include "reports/ReportSource.h"

#include "platform/core/Clock.h"
#include "platform/printing/ReportPageNumberLabel.h"
#include "platform/ui/ScriptedDialogResponder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <chrono>
#include <iostream>
#include <sqlite3.h>
#include <vector>
#include <xlsxwriter.h>

namespace {

// Index of the one-year entry among the periods the comment lists. ReportCommand hands it over as
// PeriodIndex.
const int OneYear = 3; // rgDays: 30, 60, 90 days, 1 year

// The memory of the process now and at its highest since the last reset, in MB (Linux).
double statusMB(const char* field) {
    // Lines read like "VmRSS:   123456 kB". The text after the field name, trimmed and cut at its
    // first space, is the size in kB, so 123456 gives about 120.6 MB. The result is -1 when the
    // file cannot be read or has no such field.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}
void resetPeakMemory() {
    // Writing 5 to clear_refs resets the process's peak resident size, so VmHWM afterwards reports
    // the highest point from here on. If the file cannot be opened, the peak is left as it was.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The rows of the year's period read straight through SQLite's C API, the columns by name.
std::vector<std::vector<QString>> periodRows(const QStringList& columns) {
    // The same one-year period the program's reports use, ending now, so the floor reads the rows
    // the report would.
    const ReportPeriod period = ReportPeriod::forDays(365, platform::Clock::Now());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(bench::storePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the store");
    sqlite3_stmt* statement = nullptr;
    // The column names are known once the statement is prepared, before any row is stepped, which
    // lets the index list be built here.
    sqlite3_prepare_v2(db, ReportPeriod::rowQuery().toUtf8().constData(), -1, &statement, nullptr);
    const QByteArray lower = period.lowerBound().toUtf8(), upper = period.upperBound().toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bounds, so the byte arrays need not outlive the
    // binding.
    sqlite3_bind_text(statement, 1, lower.constData(), int(lower.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
    // For each requested column, in the order asked, the position of the statement's column of
    // that name. Each row below holds its texts in that order.
    std::vector<int> index;
    for (const QString& column : columns)
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            if (column == QString::fromUtf8(sqlite3_column_name(statement, i)))
                index.push_back(i);
    std::vector<std::vector<QString>> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<QString> row;
        row.reserve(index.size());
        for (const int i : index)
            row.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i))));
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// The floor of the PDF report: the readings report's pages (its design's boxes, texts, fonts
// and rules, from the same rows) drawn by QPdfWriter alone, the plain way: one painter, each
// item drawn as it comes with its font and pen, no engine in between. A value of a label that
// can grow and is wider than its box is broken between words into as many lines as the report
// prints, and its row is as much higher, so the floor draws the same lines on as many pages.
class PdfFloor : public Scenario {
public:
    // regimens picks the store whose medications are long regimens instead of the plain year
    // store.
    PdfFloor(int readings, bool regimens) : m_readings(readings), m_regimens(regimens) {}
    void setUp() override {
        bench::placeStore(m_regimens ? bench::regimenStore(m_readings) : bench::yearStore(m_readings));
        m_target = bench::scratchDir() + QStringLiteral("/Floor.pdf");
    }
    // The previous file is removed, so check only passes when this run wrote one.
    void prepare() override { QFile::remove(m_target); }

    void run() override {
        // The report's design supplies the sections, boxes, fonts and field names; its own engine
        // is not used.
        ReportReadings design;
        struct Text {
            QRectF box;
            QString text, column;
            QFont font;
            int align;
            bool wraps;
        };
        struct Rule {
            QLineF line;
        };
        struct Part {
            std::vector<Text> texts;
            std::vector<QLineF> rules;
        };
        // Design measures are multiplied by this to give page units. With the writer set to 72 per
        // inch below, one unit is one point, and the 758-point page height makes the design's unit
        // the inch.
        const double k = 72;
        // Labels, page-number labels and fields become texts, and line shapes become rules; other
        // controls are left out. A field keeps its DataField as the column its row text comes
        // from.
        auto partOf = [&](const platform::ReportSection& section) {
            Part part;
            for (const auto& control : section.Controls()) {
                if (auto* label = dynamic_cast<platform::ReportLabel*>(control.get())) {
                    QFont font = QGuiApplication::font();
                    font.setFamily(label->TextFont);
                    font.setPointSizeF(label->TextSize);
                    font.setBold(label->Bold);
                    font.setUnderline(label->Underline);
                    auto* field = dynamic_cast<platform::ReportField*>(label);
                    QString text = label->Text;
                    // The page number becomes a placeholder that lay replaces on each page. Name,
                    // date of birth and report date get fixed texts, the first two the same as
                    // ReportCommand hands over, so the measured widths do not depend on the day or
                    // on the data file.
                    if (dynamic_cast<platform::ReportPageNumberLabel*>(label))
                        text = QStringLiteral("{page}");
                    else if (control == design.lblName)
                        text = QStringLiteral("Ann Example");
                    else if (control == design.lblDOB)
                        text = QStringLiteral("7/3/1960");
                    else if (control == design.dlReportDate)
                        text = QStringLiteral("12/13/26");
                    part.texts.push_back({QRectF(label->Left * k, label->Top * k, label->Width * k, label->Height * k),
                                          text, field ? field->DataField : QString(), font, label->TextAlign,
                                          label->CanGrow});
                } else if (auto* line = dynamic_cast<platform::ReportLineShape*>(control.get())) {
                    part.rules.push_back(QLineF(line->X1 * k, line->Y1 * k, line->X2 * k, line->Y2 * k));
                }
            }
            return part;
        };
        const Part header = partOf(*design.PageHeader), body = partOf(*design.Body),
                   footer = partOf(*design.PageFooter);
        // One column per body text, in the order of body.texts, so a row's i-th value belongs to
        // body.texts[i] in lay.
        QStringList columns;
        for (const Text& t : body.texts)
            columns << t.column;
        const std::vector<std::vector<QString>> rows = periodRows(columns);

        QPdfWriter writer(m_target);
        writer.setResolution(72);
        // A page of exactly this size in points with no margins, so design coordinates land on the
        // page unshifted.
        writer.setPageLayout(
            QPageLayout(QPageSize(QSizeF(578, 758), QPageSize::Point, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        QPen pen(Qt::black);
        pen.setCapStyle(Qt::SquareCap);
        // The first row starts below the header. Rows must end above footerTop, which is the
        // 758-point page height less the footer's height.
        const double bodyTop = design.PageHeader->Height * k, band = design.Body->Height * k;
        const double footerTop = 758 - design.PageFooter->Height * k;
        // A text's lines: the whole text, or broken between words to fit a box of that width.
        auto linesOf = [](const QString& text, const QFontMetricsF& metrics, double width, bool wraps) {
            // Greedy wrapping: each word joins the line while the line stays within the width.
            // With a width that fits "aa bb" but not "aa bb cc", the text "aa bb cc" gives "aa bb"
            // and "cc". A word wider than the box is not broken and stands alone on its line.
            if (!wraps || metrics.horizontalAdvance(text) <= width)
                return QStringList{text};
            QStringList lines;
            QString line;
            for (const QString& word : text.split(QLatin1Char(' '))) {
                const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
                if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > width) {
                    lines << line;
                    line = word;
                } else {
                    line = candidate;
                }
            }
            return lines << line;
        };
        // Each text's font measured once, as a plain program would.
        std::vector<QFontMetricsF> headerMetrics, bodyMetrics, footerMetrics;
        // Measured against the writer, so widths and heights are at its resolution. There is one
        // metrics object per text, in the part's text order, which lay and draw index alike.
        for (const auto& [part, metrics] :
             {std::pair{&header, &headerMetrics}, std::pair{&body, &bodyMetrics}, std::pair{&footer, &footerMetrics}})
            for (const Text& t : part->texts)
                metrics->emplace_back(t.font, &writer);
        // A part's lines over a row (or its own texts), and how much higher than designed its
        // tallest text makes it.
        std::vector<QStringList> lines(std::max({header.texts.size(), body.texts.size(), footer.texts.size()}));
        // lay fills the shared lines buffer, sized for the part with the most texts, and draw
        // reads it. Each draw must therefore follow the lay of the same part with no other lay in
        // between.
        auto lay = [&](const Part& part, const std::vector<QFontMetricsF>& metrics, const std::vector<QString>* row,
                       int page) {
            double grown = 0;
            for (size_t i = 0; i < part.texts.size(); ++i) {
                // Body texts take the row's value; header and footer texts keep their own, with
                // the page number put in.
                QString text = row ? (*row)[i] : part.texts[i].text;
                if (text == QStringLiteral("{page}"))
                    text = QString::number(page);
                lines[i] = linesOf(text, metrics[i], part.texts[i].box.width(), part.texts[i].wraps);
                // The extra height is what the tallest wrapped text adds: a text of 3 lines at a
                // font height of 12 adds 24.
                grown = std::max(grown, double(lines[i].size() - 1) * metrics[i].height());
            }
            return grown;
        };
        auto draw = [&](const Part& part, const std::vector<QFontMetricsF>& metrics, double top) {
            for (size_t i = 0; i < part.texts.size(); ++i) {
                const Text& t = part.texts[i];
                const QFontMetricsF& m = metrics[i];
                // Baseline of the first line: the font height is centred in the box, then moved
                // down by the ascent. Each further line sits one font height lower.
                double y = top + t.box.top() + (t.box.height() - m.height()) / 2 + m.ascent();
                for (const QString& line : lines[i]) {
                    // Empty lines draw nothing but still take a line's height.
                    if (!line.isEmpty()) {
                        painter.setFont(t.font);
                        painter.setPen(pen);
                        const double width = m.horizontalAdvance(line);
                        // Alignment 1 centres the line, 2 aligns it right, and any other value
                        // aligns it left within the box.
                        const double x = t.align == 1   ? t.box.center().x() - width / 2
                                         : t.align == 2 ? t.box.right() - width
                                                        : t.box.left();
                        painter.drawText(QPointF(x, y), line);
                    }
                    y += m.height();
                }
            }
            for (const QLineF& line : part.rules) {
                painter.setPen(pen);
                painter.drawLine(line.translated(0.5, top + 0.5));
            }
        };
        // Header and footer are laid out again on every page because either may hold the page
        // number.
        auto headerAndFooter = [&](int page) {
            lay(header, headerMetrics, nullptr, page);
            draw(header, headerMetrics, 0);
            lay(footer, footerMetrics, nullptr, page);
            draw(footer, footerMetrics, footerTop);
        };
        int page = 1;
        headerAndFooter(page);
        double y = bodyTop;
        for (size_t r = 0; r < rows.size(); ++r) {
            // A row's height is the designed band plus what its wrapped texts add.
            const double height = band + lay(body, bodyMetrics, &rows[r], page);
            // A row that would end below footerTop starts a new page, unless it is the first on
            // its page. A row taller than the body area is then drawn anyway, rather than starting
            // blank pages without end. The 1e-6 absorbs rounding. E.g. with footerTop at 700, a
            // 14-high row starting at 690 ends at 704 and moves to the next page.
            if (y > bodyTop && y + height > footerTop + 1e-6) {
                writer.newPage();
                headerAndFooter(++page);
                y = bodyTop;
            }
            draw(body, bodyMetrics, y);
            y += height;
        }
        // Ending the painter finishes the PDF file.
        painter.end();
    }
    void check() override { expect(QFileInfo(m_target).size() > 0, QStringLiteral("no floor PDF")); }

private:
    int m_readings;
    bool m_regimens;
    QString m_target;
};

// The floor of the workbook: the same cells from the same rows written by libxlsxwriter alone.
class WorkbookFloor : public Scenario {
public:
    explicit WorkbookFloor(int readings) : m_readings(readings) {}
    void setUp() override {
        bench::placeStore(bench::yearStore(m_readings));
        m_target = bench::scratchDir() + QStringLiteral("/Floor.xlsx");
    }
    void prepare() override { QFile::remove(m_target); }
    void run() override {
        // The first eight sheet columns in order; row[c] below is sheet column c.
        const QStringList columns = {QStringLiteral("DateTime"), QStringLiteral("Reading"),
                                     QStringLiteral("Meal"),     QStringLiteral("Medication"),
                                     QStringLiteral("Activity"), QStringLiteral("Illness"),
                                     QStringLiteral("Stressed"), QStringLiteral("RoutineChange")};
        const std::vector<std::vector<QString>> rows = periodRows(columns);
        lxw_workbook* workbook = workbook_new(m_target.toUtf8().constData());
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Readings");
        // Each entry gives first column, last column and width. Columns 4 to 6 share a width, and
        // column 8 keeps the default.
        const double widths[][3] = {{0, 0, 22}, {1, 1, 12}, {2, 2, 12}, {3, 3, 22},
                                    {4, 6, 10}, {7, 7, 14}, {9, 9, 30}, {10, 10, 14}};
        for (const auto& w : widths)
            worksheet_set_column(sheet, lxw_col_t(w[0]), lxw_col_t(w[1]), w[2], nullptr);
        lxw_format* header = workbook_add_format(workbook);
        format_set_border(header, 5);
        format_set_bold(header);
        const char* titles[] = {"Date/Time", "Reading", "Meal",     "Medication",
                                "Activity",  "Illness", "Stressed", "Routine Change"};
        for (int c = 0; c < 8; ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), titles[c], header);
        // Name, date of birth and the summary go in columns 9 and 10 beside the table as fixed
        // texts, so the floor computes no statistics.
        worksheet_write_string(sheet, 0, 9, "Name: Ann Example", header);
        worksheet_write_string(sheet, 0, 10, "DOB: 7/3/1960", header);
        worksheet_write_string(sheet, 1, 9, "Averge Glucose: 131", header);
        worksheet_write_string(sheet, 2, 9, "Calculated A1C: 6.2", header);
        lxw_format* data = workbook_add_format(workbook);
        format_set_border(data, 1);
        format_set_align(data, 1);
        // Data starts on row 1, under the titles. The reading is written as a number and every
        // other column as text.
        lxw_row_t r = 1;
        for (const auto& row : rows) {
            worksheet_write_string(sheet, r, 0, row[0].toUtf8().constData(), data);
            worksheet_write_number(sheet, r, 1, row[1].toDouble(), data);
            for (lxw_col_t c = 2; c < 8; ++c)
                worksheet_write_string(sheet, r, c, row[c].toUtf8().constData(), data);
            ++r;
        }
        // The file is written at close, and a failure throws out of the timed run.
        if (workbook_close(workbook) != LXW_NO_ERROR)
            throw std::runtime_error("the floor workbook was not written");
    }
    void check() override { expect(QFileInfo(m_target).size() > 0, QStringLiteral("no floor workbook")); }

private:
    int m_readings;
    QString m_target;
};

class Statistics : public Scenario {
public:
    explicit Statistics(int readings) : m_readings(readings) {}

    void setUp() override { bench::placeStore(bench::yearStore(m_readings)); }
    void prepare() override { bench::responder().clear(); }
    // What a report computes: the average with its count, the estimated A1C and its category,
    // and the hourly percentiles of the summary chart.
    void run() override {
        // The two parts are timed separately and recorded in parts under "average" and "hourly",
        // beside the scenario's total.
        const auto started = std::chrono::steady_clock::now();
        // The count comes back through the reference, so it is reset first. check compares it with
        // the store's readings, all of which lie within the year.
        m_count = 0;
        const double average = ReadingStatistics::GetAverageReadingForDaysWithCount(bench::storePath(), 365, m_count,
                                                                                    platform::Clock::Now());
        m_a1c = ReadingStatistics::CalculateA1CFromAverage(average, QStringLiteral("mg/dL"));
        m_category = ReadingStatistics::GetA1CCategory(m_a1c);
        const auto averaged = std::chrono::steady_clock::now();
        // m_low and m_high receive the hourly values, 24 each, which check requires.
        m_hourly =
            ReadingStatistics::GetHourlyDataForButton(bench::storePath(), 365, platform::Clock::Now(), m_low, m_high);
        parts[QStringLiteral("average")] = std::chrono::duration<double>(averaged - started).count();
        parts[QStringLiteral("hourly")] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - averaged).count();
    }
    void check() override {
        expect(bench::responder().shown.isEmpty(), QStringLiteral("the statistics showed a message"));
        expect(m_count == m_readings, QStringLiteral("the statistics counted %1 readings").arg(m_count));
        expect(m_a1c > 0 && m_category != QStringLiteral("Invalid"), QStringLiteral("no A1C estimate"));
        expect(m_hourly && m_low.size() == 24 && m_high.size() == 24, QStringLiteral("no hourly percentiles"));
    }

private:
    int m_readings;
    int m_count = 0;
    double m_a1c = -1;
    QString m_category;
    bool m_hourly = false;
    QList<double> m_low, m_high;
};

// A report command as the main window runs it: the window's values handed over in a
// ReportSource, the save dialog answered with a file in the scratch folder.
class ReportCommand : public Scenario {
public:
    enum class Kind { Pdf, Workbook };
    ReportCommand(int readings, Kind kind, bool regimens = false)
        : m_readings(readings), m_kind(kind), m_regimens(regimens) {}

    void setUp() override {
        bench::placeStore(m_regimens ? bench::regimenStore(m_readings) : bench::yearStore(m_readings));
        m_app = std::make_unique<Tidemark>();
        m_target = bench::scratchDir() +
                   (m_kind == Kind::Pdf ? QStringLiteral("/Tidemark.pdf") : QStringLiteral("/Tidemark.xlsx"));
    }

    void prepare() override {
        QFile::remove(m_target);
        bench::responder().clear();
        // The responder answers the command's save dialog with the target. Clearing first leaves
        // exactly this one answer queued for the run.
        bench::responder().saveFileAnswers.clear();
        bench::responder().saveFileAnswers.push_back(m_target);
        // A fresh source each iteration. Its pointers carry the command's outputs into this
        // object's members, which outlive the command.
        m_source = ReportSource();
        m_source.PeriodIndex = OneYear;
        m_source.StorePath = bench::storePath();
        m_source.Name = QStringLiteral("Ann Example");
        m_source.DOBDay = 7;
        m_source.DOBMonth = 3;
        m_source.DOBYear = 1960;
        m_source.lowValues = &m_low;
        m_source.highValues = &m_high;
        m_source.AverageReading = &m_average;
        m_source.CalcA1C = &m_a1c;
    }

    void run() override {
        // TIDEMARK_BENCH_MEMORY=1: the process's memory before the command and at its highest
        // during it, on standard error.
        const bool memory = qEnvironmentVariableIsSet("TIDEMARK_BENCH_MEMORY");
        // The resident size is read before the peak is reset, so the report shows where the
        // command started from and how high it went.
        const double idle = memory ? statusMB("VmRSS:") : 0;
        if (memory)
            resetPeakMemory();
        if (m_kind == Kind::Pdf)
            ReportCommands::ReportToPDF(m_source);
        else
            ReportCommands::ExportToExcel(m_source);
        // The PDF viewer shows the saved file at the next turn of the event loop.
        QCoreApplication::processEvents();
        if (memory)
            std::cerr << (m_kind == Kind::Pdf ? "PDF" : "Workbook") << ' ' << m_readings << ": " << idle
                      << " MB before, peak " << statusMB("VmHWM:") << " MB, after " << statusMB("VmRSS:") << " MB\n";
    }

    void check() override {
        const QStringList shown = bench::responder().messageBoxTexts();
        // The PDF command shows no message, and the export shows exactly its success message. Any
        // other text fails the check and is listed in it.
        const QStringList expected =
            m_kind == Kind::Pdf ? QStringList() : QStringList{QStringLiteral("Export completed successfully")};
        expect(shown == expected, QStringLiteral("the command showed: ") + shown.join(QStringLiteral(" | ")));
        expect(QFileInfo(m_target).size() > 0, QStringLiteral("nothing was written to ") + m_target);
    }

    void tearDown() override {
        // The windows the command opened go before the application object.
        bench::deleteAllWindows();
        m_app.reset();
    }

private:
    int m_readings;
    Kind m_kind;
    bool m_regimens;
    std::unique_ptr<Tidemark> m_app;
    QString m_target;
    ReportSource m_source;
    QList<double> m_low, m_high;
    double m_average = 0;
    double m_a1c = 0;
};

// The PDF report over the year's store with one more reading whose medication is as long as
// the field takes (32,767 characters): one word, or the same length in words. The one word
// should take about as long as the words.
class LongMedication : public ReportCommand {
public:
    LongMedication(int readings, bool oneWord) : ReportCommand(readings, Kind::Pdf), m_oneWord(oneWord) {}
    // The row is added to the store ReportCommand::setUp just placed, not to the cached generated
    // store. It stays for every iteration, since prepare does not place the store again.
    void setUp() override {
        ReportCommand::setUp();
        QString medication;
        // The text grows by whole pieces and is then cut back: "mg" pieces reach 32,768 and "mg "
        // pieces 32,769, and both are cut to 32,767.
        while (medication.size() < 32767)
            medication += m_oneWord ? QStringLiteral("mg") : QStringLiteral("mg ");
        medication.truncate(32767);
        sqlite3* db = nullptr;
        sqlite3_open(bench::storePath().toUtf8().constData(), &db);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO Readings (DateTime, Reading, Meal, Medication, Activity, Illness, Stressed, "
                           "RoutineChange) VALUES (?, 120, 'Before', ?, 'None', 'No', 'No', 'No')",
                           -1, &statement, nullptr);
        // Dated now, so the row falls inside the one-year period the command reports on.
        const QByteArray when = platform::Clock::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8(),
                         text = medication.toUtf8();
        sqlite3_bind_text(statement, 1, when.constData(), int(when.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        const bool added = sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_finalize(statement);
        sqlite3_close(db);
        expect(added, QStringLiteral("the long medication was not added"));
    }

private:
    bool m_oneWord;
};

// Registered at static initialization in the order written; && stops at the first registration
// that returns false.
const bool registered =
    registerScenario({50, QStringLiteral("Statistics"),
                      QStringLiteral("Statistics (average, count, A1C, hourly percentiles)"),
                      [](int readings) { return std::make_unique<Statistics>(readings); }, 40, 15, QString()}) &&
    registerScenario({60, QStringLiteral("PdfReport"), QStringLiteral("PDF report, saved and shown"),
                      [](int readings) { return std::make_unique<ReportCommand>(readings, ReportCommand::Kind::Pdf); },
                      8, 4, QString()}) &&
    registerScenario({61, QStringLiteral("PdfFloor"),
                      QStringLiteral("Floor: the report's pages drawn by QPdfWriter alone from the same rows"),
                      [](int readings) { return std::make_unique<PdfFloor>(readings, false); }, 8, 4,
                      QStringLiteral("-")}) &&
    registerScenario(
        {62, QStringLiteral("PdfReportRegimens"),
         QStringLiteral("PDF report, saved and shown, medications that are long regimens"),
         [](int readings) { return std::make_unique<ReportCommand>(readings, ReportCommand::Kind::Pdf, true); }, 8, 4,
         QString()}) &&
    registerScenario({63, QStringLiteral("PdfFloorRegimens"),
                      QStringLiteral("Floor: the same report's lines drawn by QPdfWriter alone from the same rows"),
                      [](int readings) { return std::make_unique<PdfFloor>(readings, true); }, 8, 4,
                      QStringLiteral("-")}) &&
    registerScenario({64, QStringLiteral("PdfReportLongWord"),
                      QStringLiteral("PDF report with one 32,767-character medication in one word"),
                      [](int readings) { return std::make_unique<LongMedication>(readings, true); }, 8, 4,
                      QStringLiteral("-")}) &&
    registerScenario({65, QStringLiteral("PdfReportLongWords"),
                      QStringLiteral("PDF report with one 32,767-character medication in words"),
                      [](int readings) { return std::make_unique<LongMedication>(readings, false); }, 8, 4,
                      QStringLiteral("-")}) &&
    registerScenario({71, QStringLiteral("WorkbookFloor"),
                      QStringLiteral("Floor: the workbook's cells written by libxlsxwriter alone from the same rows"),
                      [](int readings) { return std::make_unique<WorkbookFloor>(readings); }, 15, 8,
                      QStringLiteral("-")}) &&
    registerScenario(
        {70, QStringLiteral("Workbook"), QStringLiteral("Workbook export"),
         [](int readings) { return std::make_unique<ReportCommand>(readings, ReportCommand::Kind::Workbook); }, 15, 8,
         QString()});

} // namespace
