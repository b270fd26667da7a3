/*
 * Holds a run's pages and draws them into a graphics context, laying a page out only when it is
 * asked for. The page maker fills the single held page in place, so asking for another page
 * replaces the last one. Drawing goes item by item through a copy of the context. A one-line text
 * wider than its box is shrunk, then cut short with an ellipsis.
 */
#include "platform/printing/ReportDocument.h"

#include "platform/core/RuntimeException.h"
#include "platform/graphics/Graphics.h"
#include "platform/printing/ReportLabel.h"

#include <algorithm>

namespace platform {

ReportDocument::ReportDocument(double pageWidth, double pageHeight, int pageCount, PageMaker makePage,
                               ReportPage firstPage)
    : m_pageWidth(pageWidth), m_pageHeight(pageHeight), m_pageCount(pageCount), m_makePage(std::move(makePage)),
      m_held(std::move(firstPage)) {}

// Const but refills the mutable held page, so even a const reference returned earlier changes when
// another index is asked for.
const ReportPage& ReportDocument::Page(int index) const {
    if (index < 0 || index >= m_pageCount)
        throw OutOfBoundsException(QStringLiteral("The report has no page %1").arg(index + 1));
    if (index != m_heldIndex) {
        // Cleared before the maker runs: if it throws, the half-filled page is never taken for the
        // held index, and the next call lays it out again.
        m_heldIndex = -1;
        m_makePage(index, m_held);
        m_heldIndex = index;
    }
    return m_held;
}

namespace {

// Below this a text is hard to read on paper; a text that does not fit its box at this size
// is cut short instead.
constexpr double kSmallestTextSize = 6.0;

const QChar kEllipsis(0x2026);

} // namespace

void ReportDocument::fitText(platform::Graphics& d, QString& text, double& width, double boxWidth) {
    // A text already below six points keeps its size, since the loop only ever shrinks.
    const double smallest = std::min(d.FontSize, kSmallestTextSize);
    while (width > boxWidth && d.FontSize > smallest) {
        // Widths follow the size closely; the step makes sure every turn gets smaller.
        d.FontSize = std::max(smallest, std::min(d.FontSize * boxWidth / width, d.FontSize - 0.05));
        width = d.TextWidth(text);
    }
    if (width <= boxWidth)
        return;
    // The longest beginning that fits with an ellipsis after it (none when not even that fits).
    qsizetype fits = 0, tooLong = text.size();
    QString best;
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        const QString candidate = text.left(middle).trimmed() + kEllipsis;
        if (d.TextWidth(candidate) <= boxWidth)
            fits = middle, best = candidate;
        else
            tooLong = middle;
    }
    // No prefix fitted, so the ellipsis alone is tried; if even that is too wide the text prints
    // as nothing.
    if (best.isEmpty() && d.TextWidth(QString(kEllipsis)) <= boxWidth)
        best = QString(kEllipsis);
    text = best;
    width = d.TextWidth(text);
}

void ReportDocument::Print(platform::Graphics& g) const {
    for (int i = 0; i < m_pageCount; ++i) {
        // The first page goes onto the context's current page, so only later pages start a new
        // one.
        if (i > 0)
            g.NextPage();
        draw(Page(i), g);
    }
}

void ReportDocument::PrintPage(int index, platform::Graphics& g) const {
    draw(Page(index), g);
}

void ReportDocument::draw(const ReportPage& page, platform::Graphics& g) const {
    // The items draw through a copy of the context, so the caller's drawing state is what it
    // was before, and an item without a font of its own gets the caller's.
    platform::Graphics d = g;
    for (const ReportItem& item : page.items) {
        d.DrawingColor = item.color;
        switch (item.kind) {
        case ReportItem::Kind::Fill:
            d.FillRectangle(item.box.x(), item.box.y(), item.box.width(), item.box.height());
            break;
        case ReportItem::Kind::Line:
            d.PenSize = item.pen;
            d.DrawLine(item.line.x1(), item.line.y1(), item.line.x2(), item.line.y2());
            break;
        case ReportItem::Kind::Text: {
            // An empty text draws nothing and sets no font.
            if (item.text.isEmpty())
                break;
            d.FontName = item.font.isEmpty() ? g.FontName : item.font;
            d.FontSize = item.size;
            d.Bold = item.bold;
            d.Italic = item.italic;
            d.Underline = item.underline;
            if (!item.lines.isEmpty()) {
                // A zero lineHeight falls back to the height of the font just set.
                drawLines(item, item.lines, item.lineHeight > 0 ? item.lineHeight : d.TextHeight(), d);
                break;
            }
            QString text = item.text;
            double width = d.TextWidth(text);
            // A box of zero width is taken as having no width limit.
            if (item.box.width() > 0 && width > item.box.width())
                fitText(d, text, width, item.box.width());
            drawLines(item, {text}, d.TextHeight(), d);
            break;
        }
        }
    }
}

void ReportDocument::drawLines(const ReportItem& item, const QStringList& lines, double lineHeight,
                               platform::Graphics& d) {
    const double block = lineHeight * double(lines.size());
    double top = item.box.top();
    if (item.valign == ReportLabel::AlignMiddle)
        top = item.box.top() + (item.box.height() - block) / 2;
    else if (item.valign == ReportLabel::AlignBottom)
        top = item.box.bottom() - block;
    const double ascent = d.TextAscent();
    for (const QString& line : lines) {
        // An empty line draws nothing but still moves the next line down by lineHeight.
        if (!line.isEmpty()) {
            double x = item.box.left();
            if (item.align == ReportLabel::AlignCenter)
                x = item.box.center().x() - d.TextWidth(line) / 2;
            else if (item.align == ReportLabel::AlignRight)
                x = item.box.right() - d.TextWidth(line);
            d.DrawText(line, x, top + ascent);
        }
        top += lineHeight;
    }
}

QStringList ReportDocument::pageTexts(int index) const {
    // Laying out the page if needed, so the held page becomes this one.
    QStringList texts;
    for (const ReportItem& item : Page(index).items)
        if (item.kind == ReportItem::Kind::Text)
            texts << item.text;
    return texts;
}

} // namespace platform
