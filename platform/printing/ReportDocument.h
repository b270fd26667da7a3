#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace platform {

class Graphics;

// What drawing one report page takes, in points from the page's top-left.
struct ReportItem {
    enum class Kind { Text, Line, Fill };
    Kind kind = Kind::Text;
    QString control; // the name of the control it came from
    QRectF box;      // Text: the label's box; Fill: the rectangle filled
    QLineF line;     // Line: its two ends
    QString text;
    QString font;     // empty: the drawing context's default face
    double size = 12; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int align = 0;  // ReportLabel::TextAlign
    int valign = 1; // ReportLabel::VerticalAlign
    QColor color = QColor(0, 0, 0);
    double pen = 1; // Line: pen size in points
};

struct ReportPage {
    QList<ReportItem> items; // in drawing order
};

// The pages a report run laid out. The same pages draw into any paged drawing context: a
// print job or a PDF document.
class ReportDocument {
public:
    ReportDocument(double pageWidth, double pageHeight, QList<ReportPage> pages);

    int PageCount() const { return m_pages.size(); }
    double PageWidth() const { return m_pageWidth; }
    double PageHeight() const { return m_pageHeight; }
    const ReportPage& Page(int index) const { return m_pages.at(index); }
    const QList<ReportPage>& Pages() const { return m_pages; }

    // Draws every page into g: the first onto g's current page, each further one after
    // g.NextPage(). A caller adding a page of its own after the report calls NextPage itself.
    void Print(platform::Graphics& g) const;
    // Draws one page onto g's current page.
    void PrintPage(int index, platform::Graphics& g) const;

    // All texts of a page in drawing order (for checks).
    QStringList pageTexts(int index) const;

private:
    double m_pageWidth;
    double m_pageHeight;
    QList<ReportPage> m_pages;
};

} // namespace platform
