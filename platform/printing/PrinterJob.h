#pragma once

#include "platform/files/ProtectedFiles.h"

#include <QString>
#include <memory>

class QFile;
class QPainter;
class QPrinter;
class QTemporaryFile;

namespace platform {

class Graphics;
class PrinterSetup;

// One print job: the pages drawn into its Graphics, in points from the top-left of the
// printable area, go to the printer the user chose. The job starts on the printer when its
// Graphics is first asked for, and is sent when End is called or the job is destroyed; a job
// whose Graphics was never asked for prints nothing. When the user chose a range of pages in
// the printer dialog, only the pages of the job in that range are printed (counted from 1 as
// they are drawn); the others are drawn into nowhere.
class PrinterJob {
public:
    // Shows the printer dialog (through DialogResponder), starting from setup. When the user
    // accepts, setup takes the page the printer dialog ended with (so a report run on setup fits
    // the job's pages) and the job for that printer is returned; nullptr when the user cancels.
    // jobName names the job in the print queue (and the title of a PDF printed to a file).
    // Printing to a file that is one of protectedFiles is refused with its reason, and the
    // dialog is shown again with the person's other choices as they were.
    static std::unique_ptr<PrinterJob> ShowPrinterDialog(PrinterSetup& setup, const QString& jobName = QString(),
                                                         const ProtectedFiles& protectedFiles = ProtectedFiles());

    ~PrinterJob();
    PrinterJob(const PrinterJob&) = delete;
    PrinterJob& operator=(const PrinterJob&) = delete;

    // The print job's drawing context; its NextPage starts a new sheet. Raises
    // RuntimeException when the printer cannot start the job.
    platform::Graphics& Graphics();
    int PageCount() const { return m_pageCount; } // 0 until Graphics starts the job
    // The pages of the job that go to the printer: those in the range chosen in the printer
    // dialog. 0 when the range holds none of them; the job then prints nothing and leaves the
    // file it prints to, if any, as it was.
    int PrintedPageCount() const { return m_printedPageCount; }

    // Finishes the job. Raises RuntimeException when the printer reports a failure (with the
    // print queue's answer when the queue refuses the job), or when the file the job prints to
    // cannot be written (a full disk, /dev/full). A job that prints none of its pages sends
    // nothing to the queue. Graphics and
    // NextPage afterwards raise UnsupportedOperationException.
    void End();

    // Platform and test use.
    QPrinter& printer() { return *m_printer; }

private:
    explicit PrinterJob(std::unique_ptr<QPrinter> printer);
    void start();
    void NextPage();
    bool printsPage(int page) const;
    void writeFile();

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<platform::Graphics> m_graphics;
    int m_pageCount = 0;
    int m_printedPageCount = 0;
    bool m_sheetUsed = false; // something of a printed page is on the printer's current sheet
    bool m_ended = false;
    // A job printed to a file goes to a spool file first and is copied to the file at the end,
    // where a failed write is seen (the printer's own writing ignores it); a job for a print
    // queue goes to a spool file that is sent to the queue at the end.
    std::unique_ptr<QTemporaryFile> m_spool;
    std::unique_ptr<QFile> m_output;
    bool m_outputMade = false; // the job made the file it prints to (none was there)
    bool m_toQueue = false;    // the spool file goes to the printer's queue at the end
};

} // namespace platform
