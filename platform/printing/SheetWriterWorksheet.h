#pragma once

#include <QByteArray>
#include <QString>
#include <utility>

struct lxw_worksheet;

namespace platform {

class SheetWriterFormat;

// One worksheet of a workbook, made by SheetWriterWorkbook::AddWorksheet and owned by the
// workbook. Cells are addressed by zero-based column, then row (column 0 is A, row 0 is
// spreadsheet row 1). Every failure of the writer (a cell outside the sheet, a text too long
// for a cell, a number that is not finite, the workbook already closed) raises
// SheetWriterException with the writer's message.
class SheetWriterWorksheet {
public:
    SheetWriterWorksheet(lxw_worksheet* sheet, QString name, const bool* closed)
        : m_sheet(sheet), m_name(std::move(name)), m_closed(closed) {}

    // The most a cell's text holds, in characters as the spreadsheet counts them (UTF-16 code
    // units; the writer counts code points, never more).
    static constexpr qsizetype MaxCellTextLength = 32767;
    // Cuts a UTF-8 text to the longest start that a cell holds, never inside a character;
    // true when it was cut.
    static bool FitToCell(QByteArray& utf8);

    QString Name() const { return m_name; }

    // The width of columns first to last (inclusive), in characters of the default font.
    void SetColumnWidth(int firstColumn, int lastColumn, double width);
    // An empty text writes a blank cell (kept only when it has a format).
    void SetCellText(int column, int row, const QString& text, SheetWriterFormat* format = nullptr);
    // The same for a text already in UTF-8, which must be followed by a NUL (as the bytes of
    // every QByteArray that owns them are).
    void SetCellUtf8Text(int column, int row, const QByteArray& utf8, SheetWriterFormat* format = nullptr);
    void SetCellNumericValue(int column, int row, double value, SheetWriterFormat* format = nullptr);
    void SetCellBlank(int column, int row, SheetWriterFormat* format = nullptr);

private:
    void checkOpen() const;
    void checkCell(int column, int row) const;

    lxw_worksheet* m_sheet;
    QString m_name;
    const bool* m_closed;
};

} // namespace platform
