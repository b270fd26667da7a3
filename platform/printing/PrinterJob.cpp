#include "platform/printing/PrinterJob.h"

#include "platform/core/RuntimeException.h"
#include "platform/files/WriteWhole.h"
#include "platform/graphics/Graphics.h"
#include "platform/printing/PrintQueue.h"
#include "platform/printing/PrinterSetup.h"
#include "platform/ui/DialogResponder.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryFile>

namespace platform {

std::unique_ptr<PrinterJob> PrinterJob::ShowPrinterDialog(PrinterSetup& setup, const QString& jobName,
                                                          const ProtectedFiles& protectedFiles) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    setup.applyTo(*printer);
    printer->setDocName(jobName);
    // Asked again rather than cancelled: only the file name needs changing, and the paper,
    // pages and copies the person chose stay as they were.
    for (;;) {
        if (!DialogResponder::current().showPrinterDialog(*printer))
            return nullptr;
        const QString reason = protectedFiles.ReasonFor(printer->outputFileName());
        if (reason.isEmpty())
            break;
        MessageBox(reason);
    }
    PrintQueue::TakePageRanges(*printer);
    setup.takeFrom(*printer);
    return std::unique_ptr<PrinterJob>(new PrinterJob(std::move(printer)));
}

PrinterJob::PrinterJob(std::unique_ptr<QPrinter> printer) : m_printer(std::move(printer)) {
    // The origin is the printable area's top-left; one unit is one point.
    m_printer->setFullPage(false);
    m_printer->setResolution(72);
}

PrinterJob::~PrinterJob() {
    // Dropped without End: the job is sent all the same; a failure has no one left to tell.
    if (!m_ended && m_painter && m_painter->isActive()) {
        try {
            End();
        } catch (const std::exception&) {
        }
    }
}

// The job starts on the printer when something is first drawn, so a job that is dropped before
// (a report that could not be laid out) sends not even an empty sheet.
void PrinterJob::start() {
    if (m_ended)
        throw UnsupportedOperationException(QStringLiteral("The print job is finished; nothing more can be printed"));
    if (m_painter)
        return;
    const QString target = m_printer->outputFileName();
    if (!target.isEmpty()) {
        // Whether the file can be written is known before anything is drawn, but the file itself
        // is left as it is until there are pages to put into it: a job that prints none of its
        // pages leaves a file the user already had untouched (opening for appending neither
        // truncates nor changes it), and removes only a file it made itself.
        auto output = std::make_unique<QFile>(target);
        m_outputMade = !output->exists();
        if (!output->open(QIODevice::WriteOnly | QIODevice::Append))
            throw RuntimeException(
                QStringLiteral("The printer could not start the print job: %1: %2").arg(target, output->errorString()));
        output->close();
        m_spool = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/tidemark-print-XXXXXX.pdf"));
        if (!m_spool->open())
            throw RuntimeException(
                QStringLiteral("The printer could not start the print job: %1").arg(m_spool->errorString()));
        m_spool->close();
        m_printer->setOutputFileName(m_spool->fileName());
        m_output = std::move(output);
    } else if (PrintQueue::PrintsToQueue(*m_printer)) {
        // The queue's own print engine draws the job into a file of ours rather than sending it
        // itself, which it would do without reading the queue's answer; End sends it.
        m_spool = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/tidemark-print-XXXXXX"));
        if (!m_spool->open())
            throw RuntimeException(
                QStringLiteral("The printer could not start the print job: %1").arg(m_spool->errorString()));
        m_spool->close();
        m_printer->printEngine()->setProperty(QPrintEngine::PPK_OutputFileName, m_spool->fileName());
        m_toQueue = true;
    }
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_printer.get()))
        throw RuntimeException(QStringLiteral("The printer could not start the print job"));
    const double scale = m_printer->resolution() / 72.0;
    const QRectF area = m_printer->pageLayout().paintRect(QPageLayout::Point);
    m_graphics = std::make_unique<platform::Graphics>(m_painter.get(), QRectF(0, 0, area.width(), area.height()));
    if (scale != 1.0) {
        // A printer that keeps its own resolution draws in points all the same; fonts follow
        // the device's resolution by themselves.
        m_painter->scale(scale, scale);
    }
    m_graphics->setPrintedText(true);
    m_graphics->setNextPageHandler([this] { NextPage(); });
    // Only the job's Graphics draws on its painter.
    m_graphics->holdPainterState();
    m_pageCount = 1;
    m_sheetUsed = printsPage(1);
    m_printedPageCount = m_sheetUsed ? 1 : 0;
    m_graphics->setDiscarding(!m_sheetUsed);
}

bool PrinterJob::printsPage(int page) const {
    if (m_printer->printRange() != QPrinter::PageRange || m_printer->pageRanges().isEmpty())
        return true;
    return m_printer->pageRanges().contains(page);
}

platform::Graphics& PrinterJob::Graphics() {
    start();
    return *m_graphics;
}

void PrinterJob::NextPage() {
    start();
    m_graphics->releasePainter();
    ++m_pageCount;
    const bool printed = printsPage(m_pageCount);
    m_graphics->setDiscarding(!printed);
    if (!printed)
        return;
    // The first printed page goes on the sheet the job started with.
    if (m_sheetUsed && !m_printer->newPage())
        throw RuntimeException(QStringLiteral("The printer could not start a new page"));
    m_sheetUsed = true;
    ++m_printedPageCount;
}

void PrinterJob::End() {
    if (m_ended)
        return;
    m_ended = true;
    if (!m_painter)
        return; // nothing was drawn: nothing is printed
    m_graphics->releasePainter();
    if (!m_sheetUsed) {
        // The range the user chose holds none of the job's pages: nothing is printed.
        m_printer->abort();
        m_painter->end();
        if (m_output && m_outputMade)
            m_output->remove();
        return;
    }
    const bool ended = m_painter->end();
    if (!ended || m_printer->printerState() == QPrinter::Error)
        throw RuntimeException(QStringLiteral("The printer could not finish the print job"));
    if (m_output)
        writeFile();
    if (m_toQueue)
        PrintQueue::Submit(*m_printer, m_spool->fileName());
}

void PrinterJob::writeFile() {
    QFile spool(m_spool->fileName());
    const QString target = m_output->fileName();
    auto failed = [&](const QString& why) {
        m_output->close();
        // A partly written file is not left behind; a device (/dev/full) is not a file to remove.
        if (QFileInfo(target).isFile())
            QFile::remove(target);
        return RuntimeException(QStringLiteral("Could not write the print file %1: %2").arg(target, why));
    };
    if (!spool.open(QIODevice::ReadOnly))
        throw failed(spool.errorString());
    // A file that cannot be opened has not been touched: it stays.
    if (!m_output->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw RuntimeException(
            QStringLiteral("Could not write the print file %1: %2").arg(target, m_output->errorString()));
    while (!spool.atEnd()) {
        const QByteArray chunk = spool.read(1 << 20);
        if (chunk.isEmpty() && spool.error() != QFileDevice::NoError)
            throw failed(spool.errorString());
        if (const int code = writeWhole(*m_output, chunk.constData(), chunk.size()))
            throw failed(writeFailureText(*m_output, code));
    }
    m_output->close();
    if (m_output->error() != QFileDevice::NoError)
        throw failed(m_output->errorString());
}

} // namespace platform
