#include "platform/printing/PrinterJob.h"

#include "platform/core/RuntimeException.h"
#include "platform/graphics/Graphics.h"
#include "platform/printing/PrinterSetup.h"
#include "platform/ui/DialogResponder.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace platform {

std::unique_ptr<PrinterJob> PrinterJob::ShowPrinterDialog(PrinterSetup& setup) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    setup.applyTo(*printer);
    if (!DialogResponder::current().showPrinterDialog(*printer))
        return nullptr;
    setup.takeFrom(*printer);
    return std::unique_ptr<PrinterJob>(new PrinterJob(std::move(printer)));
}

PrinterJob::PrinterJob(std::unique_ptr<QPrinter> printer) : m_printer(std::move(printer)) {
    // The origin is the printable area's top-left; one unit is one point.
    m_printer->setFullPage(false);
    m_printer->setResolution(72);
}

PrinterJob::~PrinterJob() {
    if (!m_ended && m_painter && m_painter->isActive()) {
        m_graphics->releasePainter();
        m_painter->end();
    }
}

// The job starts on the printer when something is first drawn, so a job that is dropped before
// (a report that could not be laid out) sends not even an empty sheet.
void PrinterJob::start() {
    if (m_ended)
        throw UnsupportedOperationException(QStringLiteral("The print job is finished; nothing more can be printed"));
    if (m_painter)
        return;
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
    m_graphics->setNextPageHandler([this] { NextPage(); });
    // Only the job's Graphics draws on its painter.
    m_graphics->holdPainterState();
    m_pageCount = 1;
}

platform::Graphics& PrinterJob::Graphics() {
    start();
    return *m_graphics;
}

void PrinterJob::NextPage() {
    start();
    m_graphics->releasePainter();
    if (!m_printer->newPage())
        throw RuntimeException(QStringLiteral("The printer could not start a new page"));
    ++m_pageCount;
}

void PrinterJob::End() {
    if (m_ended)
        return;
    m_ended = true;
    if (!m_painter)
        return; // nothing was drawn: nothing is printed
    m_graphics->releasePainter();
    const bool ended = m_painter->end();
    if (!ended || m_printer->printerState() == QPrinter::Error)
        throw RuntimeException(QStringLiteral("The printer could not finish the print job"));
}

} // namespace platform
