#pragma once

#include "platform/printing/SheetWriterFormat.h"
#include "platform/printing/SheetWriterWorksheet.h"

#include <QString>
#include <memory>
#include <vector>

struct lxw_workbook;

namespace platform {

class FolderItem;

// An .xlsx workbook written to one file. Nothing is written until Close: the workbook is
// then written to a temporary file beside the target and renamed into place only when
// complete, so a failed Close (or a workbook dropped without Close) leaves no file that looks
// like a good workbook, and an existing file at the target stays as it was. Every failure of
// the writer raises SheetWriterException with the writer's message. The file is the same in
// whatever language the program runs: numbers with a decimal point, names compared as in
// English.
class SheetWriterWorkbook {
public:
    explicit SheetWriterWorkbook(const QString& path);
    explicit SheetWriterWorkbook(const FolderItem& file);
    ~SheetWriterWorkbook();
    SheetWriterWorkbook(const SheetWriterWorkbook&) = delete;
    SheetWriterWorkbook& operator=(const SheetWriterWorkbook&) = delete;

    QString Path() const { return m_path; }

    // A new worksheet, owned by the workbook. Raises SheetWriterException for a name that is
    // empty, too long, holds one of []:*?/\ or is already in use.
    SheetWriterWorksheet* AddWorksheet(const QString& name);
    // A new cell format, owned by the workbook.
    SheetWriterFormat* AddFormat();

    // Writes the workbook. Afterwards the workbook, its sheets and formats take no more
    // calls (they raise SheetWriterException). Raises SheetWriterException when the file
    // cannot be written.
    void Close();
    bool IsClosed() const { return m_closed; }

private:
    void checkOpen() const;

    QString m_path;
    QString m_tempPath;
    lxw_workbook* m_workbook = nullptr;
    bool m_closed = false;
    std::vector<std::unique_ptr<SheetWriterWorksheet>> m_sheets;
    std::vector<std::unique_ptr<SheetWriterFormat>> m_formats;
};

} // namespace platform
