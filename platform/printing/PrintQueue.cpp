#include "platform/printing/PrintQueue.h"

#include "platform/core/RuntimeException.h"

#include <QByteArrayList>
#include <QFile>
#include <QPageLayout>
#include <QPageRanges>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>

#include <cups/cups.h>

#include <vector>

namespace platform {

namespace {

// Where Qt's print dialog leaves the options of the queue (and the "Pages" field): name and
// value by turns, as Qt's CUPS print engine reads them.
const QPrintEngine::PrintEnginePropertyKey CupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

const QString PageRangesOption = QStringLiteral("page-ranges");

QStringList cupsOptions(const QPrinter& printer) {
    return printer.printEngine()->property(CupsOptionsKey).toStringList();
}

// What the print server says of a queue that did not take a job. The job's own answer cannot
// tell: libcups gives a queue it cannot find, on a server it cannot reach as much as on one
// without the queue, as an internal error worded after whatever errno was left ("No such file or
// directory").
struct QueueState {
    enum Presence { There, NotThere, ServerUnreachable } presence = There;
    // A queue stopped or refusing jobs says why there ("out of paper", as given to cupsreject);
    // empty when it says nothing.
    QString message;
};

QueueState queueState(const QByteArray& queue) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0, "/printers/%s",
                     queue.constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-state-message");
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QueueState state;
    if (!response && cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
        state.presence = QueueState::ServerUnreachable;
    else if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
        state.presence = QueueState::NotThere;
    if (response) {
        if (ipp_attribute_t* attribute = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
            state.message = QString::fromUtf8(ippGetString(attribute, 0, nullptr)).trimmed();
        ippDelete(response);
    }
    return state;
}

} // namespace

bool PrintQueue::PrintsToQueue(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty();
}

void PrintQueue::TakePageRanges(QPrinter& printer) {
    QStringList options = cupsOptions(printer);
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        if (options[i] != PageRangesOption)
            continue;
        const QPageRanges ranges = QPageRanges::fromString(options[i + 1]);
        options.remove(i, 2);
        printer.printEngine()->setProperty(CupsOptionsKey, options);
        // The dialog has checked the text; one it had let through unread prints every page, as
        // the queue would have.
        if (!ranges.isEmpty()) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setPageRanges(ranges);
        }
        return;
    }
}

void PrintQueue::Submit(const QPrinter& printer, const QString& pdfFile) {
    // A printer's instance ("Office/duplex") keeps its own options; the queue is the name before
    // the slash.
    const QByteArray queue = printer.printerName().section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    if (queue.isEmpty())
        throw RuntimeException(QStringLiteral("Nothing was printed: no printer was chosen."));

    // The options Qt's CUPS print engine sends with the job, from the same choices.
    QByteArrayList names, values;
    auto add = [&](const QByteArray& name, const QByteArray& value) {
        names << name;
        values << value;
    };
    const QPageLayout layout = printer.pageLayout();
    add("media", layout.pageSize().key().toLocal8Bit());
    if (printer.copyCount() > 1) {
        add("copies", QByteArray::number(printer.copyCount()));
        if (printer.collateCopies())
            add("Collate", "True");
    }
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        add("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
        add("sides", layout.orientation() == QPageLayout::Portrait ? "two-sided-long-edge" : "two-sided-short-edge");
        break;
    case QPrinter::DuplexLongSide:
        add("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        add("sides", "two-sided-short-edge");
        break;
    }
    if (layout.orientation() == QPageLayout::Landscape)
        add("landscape", "");
    const QStringList queueOptions = cupsOptions(printer);
    for (qsizetype i = 0; i + 1 < queueOptions.size(); i += 2)
        add(queueOptions[i].toLocal8Bit(), queueOptions[i + 1].toLocal8Bit());

    std::vector<cups_option_t> options(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        options[size_t(i)] = {names[i].data(), values[i].data()};
    const QByteArray title = printer.docName().toUtf8();
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.constData(), QFile::encodeName(pdfFile).constData(),
                                   title.constData(), int(options.size()), options.data());
    if (job > 0)
        return;
    // Read before the queue is asked about, which gives an answer of its own.
    const ipp_status_t status = cupsLastError();
    QString answer = QString::fromUtf8(cupsLastErrorString());
    const QString name = QString::fromLocal8Bit(queue);
    const QueueState state = queueState(queue);
    switch (state.presence) {
    case QueueState::ServerUnreachable:
        throw RuntimeException(QStringLiteral("Nothing was printed: the print server could not be reached."));
    case QueueState::NotThere:
        throw RuntimeException(QStringLiteral("Nothing was printed: the printer %1 is not there any more.").arg(name));
    case QueueState::There:
        break;
    }
    // The library's own failure on the way (the job's file it could not read, the connection): the
    // queue refused nothing.
    if (status == IPP_STATUS_ERROR_INTERNAL || status == IPP_STATUS_ERROR_DOCUMENT_ACCESS)
        throw RuntimeException(
            QStringLiteral("Nothing was printed: the job could not be sent to the printer %1: %2").arg(name, answer));
    if (!state.message.isEmpty() && !answer.contains(state.message))
        answer += QStringLiteral(" (%1)").arg(state.message);
    throw RuntimeException(QStringLiteral("Nothing was printed: the printer %1 refused the job: %2").arg(name, answer));
}

} // namespace platform
