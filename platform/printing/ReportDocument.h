#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>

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
    // Text of a label that can grow: the lines it was laid out on, drawn as they are one below
    // the other, lineHeight apart; empty for a one-line text that is fitted to its box.
    QStringList lines;
    double lineHeight = 0;
};

struct ReportPage {
    QList<ReportItem> items; // in drawing order
};

// The pages of a report run. The same pages draw into any paged drawing context: a print job
// or a PDF document. A text never prints outside its box: a text of a label that can grow is
// drawn on the lines it was laid out on, at its own size; any other one wider than its box is
// drawn smaller, down to 6 points (or its own size when that is smaller), and past that cut
// short with an ellipsis. The page's items keep the text and size the design gave. A page is
// laid out when it is drawn or asked for, and only the page last laid out is kept, so a report
// of any length holds one page at a time.
class ReportDocument {
public:
    // Lays out the page of the given index (from 0) into the page handed over (engine use).
    using PageMaker = std::function<void(int index, ReportPage& page)>;

    // The first page comes laid out already.
    ReportDocument(double pageWidth, double pageHeight, int pageCount, PageMaker makePage, ReportPage firstPage);

    int PageCount() const { return m_pageCount; }
    double PageWidth() const { return m_pageWidth; }
    double PageHeight() const { return m_pageHeight; }
    // One page, laid out anew unless it is the page last laid out; the reference holds until
    // another page is asked for or drawn. An index outside the pages raises
    // OutOfBoundsException; an error of the rows or of a BeforePrinting handler on that page
    // is raised here.
    const ReportPage& Page(int index) const;

    // Draws every page into g: the first onto g's current page, each further one after
    // g.NextPage(). A caller adding a page of its own after the report calls NextPage itself.
    void Print(platform::Graphics& g) const;
    // Draws one page onto g's current page.
    void PrintPage(int index, platform::Graphics& g) const;

    // All texts of a page in drawing order (for checks).
    QStringList pageTexts(int index) const;

private:
    void draw(const ReportPage& page, platform::Graphics& g) const;
    // Draws lines of an item's text lineHeight apart, placed in its box as one block by the
    // item's alignment.
    static void drawLines(const ReportItem& item, const QStringList& lines, double lineHeight, platform::Graphics& d);
    // Makes text fit boxWidth: smaller, down to a legible size, then cut short with an
    // ellipsis. d's font size becomes the size to draw at; width is the text's width at it.
    static void fitText(platform::Graphics& d, QString& text, double& width, double boxWidth);

    double m_pageWidth;
    double m_pageHeight;
    int m_pageCount;
    PageMaker m_makePage;
    mutable int m_heldIndex = 0;
    mutable ReportPage m_held;
};

} // namespace platform
