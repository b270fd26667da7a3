#pragma once

#include <QString>
#include <memory>

class QBuffer;
class QPainter;
class QPdfWriter;

namespace platform {

class FolderItem;
class Graphics;

// A PDF document of pages of one size, drawn through Graphics in points from the page's
// top-left, kept in memory until Save writes it. Title and Author go into the file's document
// information (pdfinfo shows them).
class PDFDocument {
public:
    // The page size in points (72 to the inch). A size that is not positive raises
    // UnsupportedOperationException.
    explicit PDFDocument(double pageWidth = 612, double pageHeight = 792);
    ~PDFDocument();
    PDFDocument(const PDFDocument&) = delete;
    PDFDocument& operator=(const PDFDocument&) = delete;

    QString Title;
    QString Author;

    double PageWidth() const { return m_pageWidth; }
    double PageHeight() const { return m_pageHeight; }

    // The drawing context of the pages; its NextPage starts a new page. The same object for
    // the document's whole life. After Save (or data()) the document is finished: Graphics
    // and NextPage then raise UnsupportedOperationException.
    platform::Graphics& Graphics();
    void NextPage();
    int PageCount() const { return m_pageCount; }

    // Finishes the document and writes it to path. The bytes go to a temporary file beside
    // path that is renamed into place only when complete, so a failure leaves neither a
    // half-written file nor an empty one, and an existing file at path stays as it was.
    // Raises IOException with a message when the file cannot be written. Save may be called
    // again to write the finished document elsewhere.
    void Save(const QString& path);
    void Save(const FolderItem& file);

    // The finished document's bytes (finishes the document).
    QByteArray data();

private:
    void begin();
    void finish();

    double m_pageWidth;
    double m_pageHeight;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<platform::Graphics> m_graphics;
    QByteArray m_finished;
    bool m_done = false;
    int m_pageCount = 0;
};

} // namespace platform
