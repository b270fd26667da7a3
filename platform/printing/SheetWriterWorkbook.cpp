#include "platform/printing/SheetWriterWorkbook.h"

#include "platform/core/ScopedCLocale.h"
#include "platform/files/DiskSync.h"
#include "platform/files/FolderItem.h"
#include "platform/printing/SheetWriterException.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

void check(lxw_error error) {
    if (error != LXW_NO_ERROR)
        throw SheetWriterException(QString::fromUtf8(lxw_strerror(error)), int(error));
}

// A name beside the target that no other workbook being written there uses.
QString temporaryPathBeside(const QString& path) {
    const QFileInfo target(path);
    // Kept short enough that a target name the file system takes gives a temporary name it takes.
    return target.absolutePath() + QStringLiteral("/.") + target.fileName().left(64) +
           QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

} // namespace

SheetWriterWorkbook::SheetWriterWorkbook(const QString& path) : m_path(path), m_tempPath(temporaryPathBeside(path)) {
    if (path.isEmpty())
        throw SheetWriterException(QStringLiteral("No file to write the workbook to"));
    m_workbook = workbook_new(QFile::encodeName(m_tempPath).constData());
    if (!m_workbook)
        throw SheetWriterException(QString::fromUtf8(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED)),
                                   int(LXW_ERROR_MEMORY_MALLOC_FAILED));
}

SheetWriterWorkbook::SheetWriterWorkbook(const FolderItem& file) : SheetWriterWorkbook(file.NativePath()) {}

SheetWriterWorkbook::~SheetWriterWorkbook() {
    // Dropped without Close: nothing was written, and nothing is.
    if (m_workbook)
        lxw_workbook_free(m_workbook);
}

void SheetWriterWorkbook::checkOpen() const {
    if (m_closed)
        throw SheetWriterException(QStringLiteral("The workbook is already closed"));
}

SheetWriterWorksheet* SheetWriterWorkbook::AddWorksheet(const QString& name) {
    checkOpen();
    const QByteArray utf8 = name.toUtf8();
    // An empty name would make the writer choose "Sheet1"; a sheet is named by its caller.
    if (utf8.isEmpty())
        throw SheetWriterException(QStringLiteral("A worksheet needs a name"));
    // The writer compares names with the C library's case mapping, which in Turkish leaves
    // "i" and "I" apart: "Readings" and "READINGS" would both go in, and spreadsheets refuse
    // the file.
    const ScopedCLocale cLocale;
    check(workbook_validate_sheet_name(m_workbook, utf8.constData()));
    lxw_worksheet* sheet = workbook_add_worksheet(m_workbook, utf8.constData());
    if (!sheet)
        check(LXW_ERROR_MEMORY_MALLOC_FAILED);
    m_sheets.push_back(std::make_unique<SheetWriterWorksheet>(sheet, name, &m_closed));
    return m_sheets.back().get();
}

SheetWriterFormat* SheetWriterWorkbook::AddFormat() {
    checkOpen();
    lxw_format* format = workbook_add_format(m_workbook);
    if (!format)
        check(LXW_ERROR_MEMORY_MALLOC_FAILED);
    m_formats.push_back(std::make_unique<SheetWriterFormat>(format));
    return m_formats.back().get();
}

void SheetWriterWorkbook::Close() {
    checkOpen();
    m_closed = true;
    lxw_workbook* workbook = m_workbook;
    m_workbook = nullptr; // the writer frees it in workbook_close, whatever the outcome
    // The writer prints every number of the file (values, widths, margins) with the C
    // library, which in a decimal-comma language writes "98,5": a file no spreadsheet reads
    // as the number. The file is the same in every language.
    lxw_error error = LXW_NO_ERROR;
    {
        const ScopedCLocale cLocale;
        error = workbook_close(workbook);
    }
    if (error != LXW_NO_ERROR) {
        QFile::remove(m_tempPath);
        check(error);
    }
    // On the disk before its name is, so a power cut leaves the old file or the new one.
    if (!syncFileToDisk(m_tempPath)) {
        const int code = errno;
        QFile::remove(m_tempPath);
        throw SheetWriterException(
            QStringLiteral("Error creating output xlsx file: %1").arg(QString::fromLocal8Bit(std::strerror(code))),
            code);
    }
    // rename() replaces an existing target in one step, so readers see the old file or the
    // new one, never a part.
    if (std::rename(QFile::encodeName(m_tempPath).constData(), QFile::encodeName(m_path).constData()) != 0) {
        const int code = errno;
        QFile::remove(m_tempPath);
        throw SheetWriterException(
            QStringLiteral("Error creating output xlsx file: %1").arg(QString::fromLocal8Bit(std::strerror(code))),
            code);
    }
    syncFolderToDisk(QFileInfo(m_path).absolutePath());
}

} // namespace platform
