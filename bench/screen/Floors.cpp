/*
 * Provides the baselines the screen benchmark compares the program against, each run as a process
 * of its own: a lone QLineEdit window, a PDF drawn directly with QPainter on QPdfWriter, and a
 * workbook written directly with libxlsxwriter. The two file floors share yearRows, which reads
 * the last year's readings as text along with the column names, and columnOf, which finds each of
 * the eight table columns among those names. Both time themselves from before the read until the
 * file is closed, then print the milliseconds and the process's peak resident KB. statusField
 * reads those memory figures from /proc/<pid>/status.
 */
#include "Floors.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <vector>
#include <xlsxwriter.h>

namespace floors {

namespace {

using Row = std::vector<std::string>; // the Readings columns in table order

// The year's readings with the report's own statement and bounds.
std::vector<Row> yearRows(const char* store, std::vector<std::string>* names) {
    // On any open failure the rows stay empty, and both callers then exit with 1.
    std::vector<Row> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(store, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM Readings WHERE DateTime BETWEEN ? AND ? ORDER BY DateTime", -1, &statement,
                       nullptr);
    const QDate today = QDate::currentDate();
    // The bounds are compared as text with the DateTime text: from 00:00 of 365 days back to
    // "24:00" of today, which sorts after every time of today, since "…23:59:59" < "…24:00".
    const std::string low = today.addDays(-365).toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " 00:00";
    const std::string high = today.toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " 24:00";
    sqlite3_bind_text(statement, 1, low.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, high.c_str(), -1, SQLITE_TRANSIENT);
    // The column names come from the prepared statement before any step, so they are there even
    // when no row matches.
    const int columns = sqlite3_column_count(statement);
    for (int i = 0; i < columns; ++i)
        names->push_back(sqlite3_column_name(statement, i));
    while (sqlite3_step(statement) == SQLITE_ROW) {
        Row row;
        for (int i = 0; i < columns; ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            // NULL becomes an empty string, so each Row holds exactly one entry per column.
            row.push_back(text ? text : "");
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// Gives -1 when the name is absent; pdfMain then leaves that column's cells blank.
int columnOf(const std::vector<std::string>& names, const char* name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return int(i);
    return -1;
}

// Same order as the report's headings and column geometry in pdfMain and the titles in
// workbookMain.
const char* const TableColumns[] = {"DateTime", "Reading", "Meal",     "Medication",
                                    "Activity", "Illness", "Stressed", "RoutineChange"};

void printResult(std::chrono::steady_clock::time_point started) {
    // One line, milliseconds since started and then this process's VmHWM, which the parent splits
    // on the space.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    std::printf("%.3f %lld\n", ms, peakResidentKb("self"));
}

long long statusField(const char* pid, const char* field) {
    QFile file(QStringLiteral("/proc/%1/status").arg(QString::fromLatin1(pid)));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // A status line looks like "VmHWM:   12345 kB": the text after the field name, trimmed, first
    // word, in kB; a missing field or an unreadable file gives -1.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

// VmHWM is the highest resident size so far, or since it was last reset through clear_refs.
long long peakResidentKb(const char* pid) {
    return statusField(pid, "VmHWM:");
}
// VmRSS is the resident size now.
long long residentKb(const char* pid) {
    return statusField(pid, "VmRSS:");
}

int lineEditMain(int argc, char** argv) {
    QApplication application(argc, argv);
    QLineEdit edit;
    edit.setWindowTitle(QStringLiteral("Line edit floor"));
    edit.resize(300, 30);
    edit.show();
    // Runs until the benchmark terminates it.
    return application.exec();
}

int pdfMain(int argc, char** argv, const char* store, const char* target) {
    // QPainter text needs a GUI application for its fonts; the parent starts this with
    // QT_QPA_PLATFORM=offscreen, so no display is used.
    QGuiApplication application(argc, argv);
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> names;
    const std::vector<Row> rows = yearRows(store, &names);
    int columns[8];
    for (int i = 0; i < 8; ++i)
        columns[i] = columnOf(names, TableColumns[i]);

    // The report's sheet: 578 x 758 points, inches as the layout unit, header 0.77 in, one
    // band of 0.23 in per reading, footer 0.6 in.
    QPdfWriter writer(QString::fromLocal8Bit(target));
    // At 72 dots per inch a device unit is one point, so a length in inches times inch (72) is in
    // points.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(578, 758), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QStringLiteral("Tidemark PDF Report"));
    writer.setCreator(QStringLiteral("Tidemark"));
    QPainter painter(&writer);
    const double inch = 72;
    QFont body(QStringLiteral("Helvetica"));
    // Body text at 6.96 points, headings bold at the same size, the title at 9.28 points.
    body.setPointSizeF(12 * 0.58);
    QFont heading = body;
    heading.setBold(true);
    QFont title = heading;
    title.setPointSizeF(16 * 0.58);
    // Width 0 is a cosmetic pen: one device pixel whatever the scale.
    painter.setPen(QPen(Qt::black, 0));

    // Left edges and widths of the eight columns in inches, in the order of TableColumns and
    // headings; rules holds the x of each vertical line.
    const double left[8] = {0.82, 1.94, 2.84, 3.38, 4.74, 5.36, 5.91, 6.50};
    const double width[8] = {1.00, 0.75, 0.38, 1.25, 0.51, 0.38, 0.38, 0.62};
    const char* const headings[8] = {"Date and Time", "Reading (mg/dL)", "Meal",     "Medication",
                                     "Activity",      "Illness",         "Stressed", "Routine Change"};
    const double rules[10] = {0.74, 1.90, 2.79, 3.30, 4.68, 5.28, 5.80, 6.39, 7.25, 7.25};
    const double pageHeight = 758.0 / inch;
    // Rows per page: 758/72 ≈ 10.53 in, minus the 0.77 in header and the 0.6 in footer leaves ≈
    // 9.16 in, which holds 39 bands of 0.23 in (39.8 truncated).
    const int perPage = int((pageHeight - 0.77 - 0.6) / 0.23);
    int page = 0;
    // Each page takes the next perPage rows; with no rows the loop never runs and nothing is
    // drawn.
    for (size_t first = 0; first < rows.size(); first += size_t(perPage)) {
        // A painter on QPdfWriter starts on a first page already, so newPage is needed only from
        // the second page on.
        if (page > 0)
            writer.newPage();
        ++page;
        painter.setFont(title);
        painter.drawText(QRectF(0.80 * inch, 0.30 * inch, 1.09 * inch, 0.14 * inch), Qt::AlignVCenter,
                         QStringLiteral("Tidemark Report:"));
        painter.drawText(QRectF(1.93 * inch, 0.29 * inch, 0.76 * inch, 0.15 * inch), Qt::AlignVCenter,
                         QDate::currentDate().toString(QStringLiteral("d/M/yyyy")));
        painter.drawText(QRectF(2.83 * inch, 0.30 * inch, 0.56 * inch, 0.14 * inch), Qt::AlignVCenter | Qt::AlignRight,
                         QStringLiteral("Name:"));
        painter.drawText(QRectF(3.42 * inch, 0.29 * inch, 1.26 * inch, 0.15 * inch), Qt::AlignVCenter,
                         QStringLiteral("Ann Example"));
        painter.drawText(QRectF(4.97 * inch, 0.30 * inch, 0.56 * inch, 0.14 * inch), Qt::AlignVCenter | Qt::AlignRight,
                         QStringLiteral("DOB:"));
        painter.drawText(QRectF(5.57 * inch, 0.29 * inch, 1.26 * inch, 0.15 * inch), Qt::AlignVCenter,
                         QStringLiteral("7/3/1960"));
        painter.setFont(heading);
        for (int i = 0; i < 8; ++i)
            painter.drawText(QRectF((left[i] - 0.04) * inch, 0.59 * inch, width[i] * inch, 0.14 * inch),
                             Qt::AlignVCenter, QString::fromLatin1(headings[i]));
        painter.drawLine(QPointF(0.74 * inch, 0.56 * inch), QPointF(7.25 * inch, 0.56 * inch));
        for (const double x : rules)
            painter.drawLine(QPointF(x * inch, 0.56 * inch), QPointF(x * inch, 0.76 * inch));

        painter.setFont(body);
        double top = 0.77;
        // top moves down 0.23 in per row; the text sits 0.05 in below the band's top, 0.14 in
        // high.
        for (size_t r = first; r < rows.size() && r < first + size_t(perPage); ++r, top += 0.23) {
            const Row& row = rows[r];
            for (int i = 0; i < 8; ++i) {
                // Date and Medication are left-aligned, every other column centred.
                const Qt::Alignment align = (i == 0 || i == 3) ? Qt::AlignLeft : Qt::AlignHCenter;
                // A column absent from the table leaves its cell blank instead of reading a row
                // entry.
                painter.drawText(QRectF(left[i] * inch, (top + 0.05) * inch, width[i] * inch, 0.14 * inch),
                                 align | Qt::AlignVCenter,
                                 columns[i] >= 0 ? QString::fromStdString(row[size_t(columns[i])]) : QString());
            }
            for (const double x : rules)
                painter.drawLine(QPointF(x * inch, (top + 0.01) * inch), QPointF(x * inch, (top + 0.25) * inch));
            // Each band draws a rule under itself and one just above its top, so two adjoining
            // bands both draw their shared edge.
            painter.drawLine(QPointF(0.75 * inch, (top + 0.23) * inch), QPointF(7.25 * inch, (top + 0.23) * inch));
            painter.drawLine(QPointF(0.75 * inch, (top - 0.01) * inch), QPointF(7.26 * inch, (top - 0.01) * inch));
        }
        // The footer band starts 0.6 in above the page's bottom; the page number is drawn beside
        // "Page #".
        const double footer = pageHeight - 0.6;
        painter.drawText(QRectF(5.99 * inch, (footer + 0.10) * inch, 0.41 * inch, 0.14 * inch),
                         Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("Page #"));
        painter.drawText(QRectF(6.43 * inch, (footer + 0.10) * inch, 0.78 * inch, 0.14 * inch), Qt::AlignVCenter,
                         QString::number(page));
    }
    painter.end();
    printResult(started);
    // Exit status 1 when the year had no readings, so the parent counts an empty run as a failure.
    return rows.empty() ? 1 : 0;
}

int workbookMain(const char* store, const char* target) {
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> names;
    const std::vector<Row> rows = yearRows(store, &names);
    // libxlsxwriter assembles the file itself in workbook_close, which falls inside the timed
    // span.
    lxw_workbook* workbook = workbook_new(target);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Readings");
    // Column widths in characters; column 8 stays empty between the readings and the side cells in
    // columns 9 and 10.
    worksheet_set_column(sheet, 0, 0, 22, nullptr);
    worksheet_set_column(sheet, 1, 2, 12, nullptr);
    worksheet_set_column(sheet, 3, 3, 22, nullptr);
    worksheet_set_column(sheet, 4, 6, 10, nullptr);
    worksheet_set_column(sheet, 7, 7, 14, nullptr);
    worksheet_set_column(sheet, 9, 9, 30, nullptr);
    worksheet_set_column(sheet, 10, 10, 14, nullptr);
    lxw_format* header = workbook_add_format(workbook);
    format_set_border(header, 5);
    format_set_bold(header);
    const char* const titles[8] = {"Date/Time", "Reading", "Meal",     "Medication",
                                   "Activity",  "Illness", "Stressed", "Routine Change"};
    for (int i = 0; i < 8; ++i)
        worksheet_write_string(sheet, 0, lxw_col_t(i), titles[i], header);
    worksheet_write_string(sheet, 0, 9, "Name: Ann Example", header);
    worksheet_write_string(sheet, 0, 10, "DOB: 7/3/1960", header);
    // The sum reads the Reading text of every row; atof gives 0 for empty text.
    double sum = 0;
    for (const Row& row : rows)
        sum += std::atof(row[size_t(columnOf(names, "Reading"))].c_str());
    // Truncated toward zero; -1 stands for no rows.
    const long long average = rows.empty() ? -1 : static_cast<long long>(sum / double(rows.size()));
    worksheet_write_string(sheet, 1, 9, ("Averge Glucose: " + std::to_string(average)).c_str(), header);
    // For example, an average of 154 gives (154 + 46.7) / 28.7 ≈ 6.99, written with
    // std::to_string's six decimals.
    const double a1c = (double(average) + 46.7) / 28.7;
    worksheet_write_string(sheet, 2, 9, ("Calculated A1C: " + std::to_string(a1c)).c_str(), header);
    lxw_format* data = workbook_add_format(workbook);
    format_set_border(data, 1);
    format_set_align(data, LXW_ALIGN_LEFT);
    int columns[8];
    for (int i = 0; i < 8; ++i)
        columns[i] = columnOf(names, TableColumns[i]);
    lxw_row_t line = 1;
    // Row 0 holds the titles, so readings start at row 1; Reading is written as a number, every
    // other column as text.
    for (const Row& row : rows) {
        worksheet_write_string(sheet, line, 0, row[size_t(columns[0])].c_str(), data);
        worksheet_write_number(sheet, line, 1, std::atof(row[size_t(columns[1])].c_str()), data);
        for (int i = 2; i < 8; ++i)
            worksheet_write_string(sheet, line, lxw_col_t(i), row[size_t(columns[i])].c_str(), data);
        ++line;
    }
    const lxw_error closed = workbook_close(workbook);
    printResult(started);
    // Fails when the close reports an error or when there were no rows.
    return closed == LXW_NO_ERROR && !rows.empty() ? 0 : 1;
}

} // namespace floors
