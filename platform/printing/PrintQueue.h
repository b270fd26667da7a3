#pragma once

#include <QString>

class QPrinter;

namespace platform {

// The CUPS queue a printer prints to. Qt's CUPS print engine sends its job without reading the
// answer, so a queue that refuses the job (one not accepting jobs, a printer that is gone) would
// lose the pages without a word: the job is drawn into a file instead and sent from here, with
// the choices the print dialog left on the printer, where the queue's answer is seen.
class PrintQueue {
public:
    // True for a printer that prints to a queue rather than to a file.
    static bool PrintsToQueue(const QPrinter& printer);

    // The pages chosen in the print dialog's "Pages" field reach the printer as a CUPS option
    // (page-ranges), which the queue would apply to every page the program sends: the program
    // applies the range itself (as it does the dialog's from-to range), and the option goes, so
    // the range is applied once and a range beyond the job sends nothing.
    static void TakePageRanges(QPrinter& printer);

    // Sends the PDF file to the printer's queue with the printer's choices: paper, copies,
    // collation, two-sided printing, orientation and the queue's own options. Raises
    // RuntimeException saying what became of a job not taken: the queue's answer when it refused
    // the job, or that the queue is not there (deleted since it was chosen), or that the print
    // server could not be reached.
    static void Submit(const QPrinter& printer, const QString& pdfFile);
};

} // namespace platform
