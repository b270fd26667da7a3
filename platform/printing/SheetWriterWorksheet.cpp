/*
 * Wraps one libxlsxwriter worksheet. Each setter first runs checkCell, which reads the workbook's
 * closed flag through m_closed and rejects cells outside the sheet. It then calls the writer and
 * turns the writer's error code into a SheetWriterException through check. A null format reaches
 * the writer as no format. FitToCell stands apart from the setters: it trims a text so that a cell
 * holds it.
 */
#include "platform/printing/SheetWriterWorksheet.h"

#include "platform/printing/SheetWriterException.h"
#include "platform/printing/SheetWriterFormat.h"

#include <xlsxwriter.h>

#include <cmath>

namespace platform {

namespace {

// Turns any writer error code into an exception carrying the writer's own message and the code.
void check(lxw_error error) {
    if (error != LXW_NO_ERROR)
        throw SheetWriterException(QString::fromUtf8(lxw_strerror(error)), int(error));
}

lxw_format* handle(SheetWriterFormat* format) {
    return format ? format->handle() : nullptr;
}

} // namespace

bool SheetWriterWorksheet::FitToCell(QByteArray& utf8) {
    // A UTF-8 text never has fewer bytes than UTF-16 code units.
    if (utf8.size() <= MaxCellTextLength)
        return false;
    qsizetype units = 0;
    qsizetype at = 0;
    // Walks the text one character at a time, counting UTF-16 units; a byte that starts no
    // character, such as a stray continuation byte, counts as one byte and one unit.
    while (at < utf8.size()) {
        const auto lead = uchar(utf8[at]);
        const qsizetype bytes = lead < 0x80             ? 1
                                : (lead & 0xE0) == 0xC0 ? 2
                                : (lead & 0xF0) == 0xE0 ? 3
                                : (lead & 0xF8) == 0xF0 ? 4
                                                        : 1;
        // Beyond the Basic Multilingual Plane a character takes two code units.
        const qsizetype size = bytes == 4 ? 2 : 1;
        // For example, 32766 ASCII bytes followed by a four-byte character give 32766 + 2, which
        // exceeds 32767, so the text is cut to its first 32766 bytes.
        if (units + size > MaxCellTextLength) {
            utf8.truncate(at);
            return true;
        }
        units += size;
        at += bytes;
    }
    // Reached when the bytes exceed the limit but the units do not, as with 20000 three-byte
    // characters (60000 bytes, 20000 units).
    return false;
}

void SheetWriterWorksheet::checkOpen() const {
    if (*m_closed)
        throw SheetWriterException(QStringLiteral("The workbook is already closed"));
}

void SheetWriterWorksheet::checkCell(int column, int row) const {
    checkOpen();
    // The writer's own check runs on unsigned indexes, where a negative one would wrap into
    // another cell.
    if (column < 0 || row < 0 || column >= LXW_COL_MAX || row >= int(LXW_ROW_MAX))
        check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
}

void SheetWriterWorksheet::SetColumnWidth(int firstColumn, int lastColumn, double width) {
    // Both ends are checked as columns of row 0 before the width is checked.
    checkCell(firstColumn, 0);
    checkCell(lastColumn, 0);
    if (!std::isfinite(width) || width < 0)
        throw SheetWriterException(QStringLiteral("Column width %1 is not a width").arg(width));
    check(worksheet_set_column(m_sheet, lxw_col_t(firstColumn), lxw_col_t(lastColumn), width, nullptr));
}

void SheetWriterWorksheet::SetCellText(int column, int row, const QString& text, SheetWriterFormat* format) {
    SetCellUtf8Text(column, row, text.toUtf8(), format);
}

void SheetWriterWorksheet::SetCellUtf8Text(int column, int row, const QByteArray& utf8, SheetWriterFormat* format) {
    checkCell(column, row);
    check(worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(), handle(format)));
}

void SheetWriterWorksheet::SetCellNumericValue(int column, int row, double value, SheetWriterFormat* format) {
    checkCell(column, row);
    // A spreadsheet cell holds no infinity or NaN; the writer would put text into the file
    // that no reader accepts.
    if (!std::isfinite(value))
        throw SheetWriterException(
            QStringLiteral("The value for the cell at column %1, row %2 is not a finite number").arg(column).arg(row));
    check(worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, handle(format)));
}

void SheetWriterWorksheet::SetCellBlank(int column, int row, SheetWriterFormat* format) {
    checkCell(column, row);
    check(worksheet_write_blank(m_sheet, lxw_row_t(row), lxw_col_t(column), handle(format)));
}

} // namespace platform
