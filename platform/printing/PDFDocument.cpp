#include "platform/printing/PDFDocument.h"

#include "platform/core/RuntimeException.h"
#include "platform/files/DiskSync.h"
#include "platform/files/FolderItem.h"
#include "platform/files/IOException.h"
#include "platform/files/WriteWhole.h"
#include "platform/graphics/Graphics.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace platform {

namespace {

// A PDF text string that holds any text: UTF-16BE with its byte-order mark, in hex.
QByteArray pdfText(const QString& text) {
    QByteArray bytes("<FEFF");
    for (const QChar c : text)
        bytes += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return bytes + '>';
}

// Qt's PDF writer has no author, and writes the title when the document starts, before the
// caller may have set it. Both are put in by an incremental update at the end of the file: a
// new document-information dictionary, a cross-reference section for it and a trailer that
// points back at Qt's. Readers take the last trailer, so the rest of the file stays as Qt
// wrote it.
// The bytes are taken over and added to in place: a long report is tens of megabytes, and a
// copy would double them at the moment the document is finished.
QByteArray withInformation(QByteArray pdf, const QString& title, const QString& author) {
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    if (trailerAt < 0)
        throw RuntimeException(QStringLiteral("The PDF writer produced no trailer"));
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt));
    const auto size = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(trailer);
    const auto root = QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+)\\s+R")).match(trailer);
    const auto start = QRegularExpression(QStringLiteral("startxref\\s+(\\d+)")).match(trailer);
    if (!size.hasMatch() || !root.hasMatch() || !start.hasMatch())
        throw RuntimeException(QStringLiteral("The PDF writer produced a trailer this program cannot read"));
    // Qt's creation date is kept; Qt writes its information first thing in the file.
    const auto created = QRegularExpression(QStringLiteral("/CreationDate\\s*\\((D:[0-9Z+\\-']+)\\)"))
                             .match(QString::fromLatin1(pdf.left(std::min<qsizetype>(trailerAt, 4096))));

    const int object = size.captured(1).toInt();
    QByteArray update = std::move(pdf);
    if (!update.endsWith('\n'))
        update += '\n';
    const qsizetype objectOffset = update.size();
    update += QByteArray::number(object) + " 0 obj\n<<\n";
    if (!title.isEmpty())
        update += "/Title " + pdfText(title) + '\n';
    if (!author.isEmpty())
        update += "/Author " + pdfText(author) + '\n';
    update += "/Producer " + pdfText(QStringLiteral("Qt ") + QLatin1String(qVersion())) + '\n';
    if (created.hasMatch())
        update += "/CreationDate (" + created.captured(1).toLatin1() + ")\n";
    update += ">>\nendobj\n";
    const qsizetype xrefOffset = update.size();
    update += "xref\n" + QByteArray::number(object) + " 1\n" +
              QByteArray::number(objectOffset).rightJustified(10, '0') + " 00000 n \n";
    update += "trailer\n<<\n/Size " + QByteArray::number(object + 1) + "\n/Root " + root.captured(1).toLatin1() +
              " R\n/Info " + QByteArray::number(object) + " 0 R\n/Prev " + start.captured(1).toLatin1() +
              "\n>>\nstartxref\n" + QByteArray::number(xrefOffset) + "\n%%EOF\n";
    return update;
}

} // namespace

PDFDocument::PDFDocument(double pageWidth, double pageHeight) : m_pageWidth(pageWidth), m_pageHeight(pageHeight) {
    if (!(std::isfinite(pageWidth) && std::isfinite(pageHeight) && pageWidth > 0 && pageHeight > 0))
        throw UnsupportedOperationException(
            QStringLiteral("A PDF page of %1 x %2 points cannot be made").arg(pageWidth).arg(pageHeight));
}

PDFDocument::~PDFDocument() {
    if (m_painter && m_painter->isActive()) {
        m_graphics->releasePainter();
        m_painter->end();
    }
}

void PDFDocument::begin() {
    if (m_done)
        throw UnsupportedOperationException(QStringLiteral("The PDF document is finished; nothing more can be drawn"));
    if (m_painter)
        return;
    m_buffer = std::make_unique<QBuffer>();
    m_buffer->open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(m_buffer.get());
    // One unit of the painter is one point.
    m_writer->setResolution(72);
    // A page size is given upright; a page wider than high is an upright one turned.
    const bool wide = m_pageWidth > m_pageHeight;
    const QSizeF upright = wide ? QSizeF(m_pageHeight, m_pageWidth) : QSizeF(m_pageWidth, m_pageHeight);
    const QPageLayout layout(QPageSize(upright, QPageSize::Point, QString(), QPageSize::ExactMatch),
                             wide ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    if (!m_writer->setPageLayout(layout))
        throw RuntimeException(
            QStringLiteral("The PDF writer does not take pages of %1 x %2 points").arg(m_pageWidth).arg(m_pageHeight));
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_writer.get()))
        throw RuntimeException(QStringLiteral("The PDF document could not be started"));
    m_graphics = std::make_unique<platform::Graphics>(m_painter.get(), QRectF(0, 0, m_pageWidth, m_pageHeight));
    m_graphics->setPrintedText(true);
    m_graphics->setNextPageHandler([this] { NextPage(); });
    // Only the document's Graphics draws on its painter.
    m_graphics->holdPainterState();
    m_pageCount = 1;
}

platform::Graphics& PDFDocument::Graphics() {
    begin();
    return *m_graphics;
}

void PDFDocument::NextPage() {
    begin();
    m_graphics->releasePainter();
    if (!m_writer->newPage())
        throw RuntimeException(QStringLiteral("The PDF document could not start a new page"));
    ++m_pageCount;
}

void PDFDocument::finish() {
    if (m_done)
        return;
    begin(); // a document nobody drew into is one empty page
    m_done = true;
    m_graphics->releasePainter();
    if (!m_painter->end())
        throw RuntimeException(QStringLiteral("The PDF document could not be finished"));
    QByteArray bytes;
    bytes.swap(m_buffer->buffer());
    m_buffer.reset();
    m_finished = withInformation(std::move(bytes), Title, Author);
}

QByteArray PDFDocument::data() {
    finish();
    return m_finished;
}

void PDFDocument::Save(const FolderItem& file) {
    Save(file.NativePath());
}

void PDFDocument::Save(const QString& path) {
    const QByteArray bytes = data();
    // QSaveFile writes beside the target and renames into place on commit; on any failure
    // the temporary file is removed and the target left alone.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw IOException(QStringLiteral("Could not write the PDF file %1: %2").arg(path, file.errorString()));
    int code = writeWhole(file, bytes.constData(), bytes.size());
    if (code == 0) {
        errno = 0;
        if (!file.commit())
            code = errno != 0 ? errno : EIO;
    }
    if (code != 0)
        throw IOException(QStringLiteral("Could not write the PDF file %1: %2").arg(path, writeFailureText(file, code)),
                          code);
    // The commit forced the file to the disk before the rename; the rename reaches it with
    // the folder.
    syncFolderToDisk(QFileInfo(path).absolutePath());
}

} // namespace platform
