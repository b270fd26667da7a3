#include "platform/printing/Report.h"

#include "platform/core/Clock.h"
#include "platform/core/RuntimeException.h"
#include "platform/graphics/Graphics.h"
#include "platform/printing/PDFDocument.h"
#include "platform/printing/PrinterSetup.h"
#include "platform/printing/ReportDataset.h"
#include "platform/printing/ReportField.h"
#include "platform/printing/ReportLineShape.h"
#include "platform/printing/ReportPageNumberLabel.h"
#include "platform/printing/ReportRowSetDataset.h"
#include "platform/printing/ReportRunState.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// A band that ends within this much of the footer's top still fits: the heights are sums of
// decimal fractions of an inch.
constexpr double kFitTolerance = 1e-6;

// The most of a page's height that its header or its footer takes when its texts grow.
constexpr double kPageEdgeShare = 0.25;

void checkSupported(const ReportSection* section) {
    if (!section)
        return;
    for (const auto& control : section->Controls()) {
        if (auto* field = dynamic_cast<const ReportField*>(control.get()); field && !field->OutputFormat.isEmpty())
            throw UnsupportedOperationException(
                QStringLiteral("The field %1 has an output format; only the column's own text can be printed")
                    .arg(field->Name()));
        if (auto* line = dynamic_cast<const ReportLineShape*>(control.get()); line && line->LineStyle != 0)
            throw UnsupportedOperationException(
                QStringLiteral("The line %1 has line style %2; only solid lines can be printed")
                    .arg(line->Name())
                    .arg(line->LineStyle));
    }
}

bool canGrow(const ReportSection* section) {
    if (!section)
        return false;
    for (const auto& control : section->Controls())
        if (auto* label = dynamic_cast<const ReportLabel*>(control.get()); label && label->CanGrow)
            return true;
    return false;
}

} // namespace

Report::Report(Unit units) : m_units(units), m_self(std::make_shared<Report*>(this)) {}

Report::~Report() = default;

void Report::AddGroup(std::shared_ptr<ReportGroup> group) {
    if (m_group)
        throw UnsupportedOperationException(QStringLiteral("A report takes one group"));
    m_group = std::move(group);
}

double Report::pointsPerUnit() const {
    switch (m_units) {
    case Unit::Points:
        return 1.0;
    case Unit::Inches:
        return 72.0;
    case Unit::Centimeters:
        return 72.0 / 2.54;
    case Unit::Millimeters:
        return 72.0 / 25.4;
    }
    return 72.0;
}

namespace {

std::shared_ptr<ReportDataset> unowned(ReportDataset& rows) {
    return std::shared_ptr<ReportDataset>(std::shared_ptr<ReportDataset>(), &rows);
}

// A text's lines at the measuring context's font, none wider than width.
QStringList wrapText(const Graphics& g, const QString& text, double width) {
    if (width <= 0 || (!text.contains(QLatin1Char('\n')) && g.TextWidth(text) <= width))
        return {text};
    return g.TextLines(text, width);
}

constexpr double kWhole = std::numeric_limits<double>::infinity();

} // namespace

// Where the parts of a section lie when its band is laid out over the current row: the text
// of each label and the lines of those that can grow, and how far down each part of the design
// moves. A label that grows pushes down whatever lies at or below its bottom, by its own growth
// plus however far it was pushed down itself; shift(y) is that for a point y of the design
// (points from the section's top).
//
// A band taller than a page's body is printed in parts, one per page: a part shows the lines
// of its texts whose bottoms lie within a slice of the texts' depth (from the top of each text,
// so that a line belongs to exactly one part), and is laid out as a band of its own.
struct Report::BandFit {
    struct Text {
        qsizetype control = 0; // its index among the section's controls
        QString text;          // what it prints, its page markers replaced
        bool grows = false;
        QStringList lines;     // a label that can grow: the lines it prints in this band
        QString continuedNote; // its line under its text where it prints again on a further part
        double lineHeight = 0;
        double top = 0, bottom = 0; // its box in the design, points from the section's top
        double growth = 0;          // how much taller than designed its box is
    };
    double designHeight = 0; // points
    double height = 0;
    QList<Text> texts;
    QList<std::pair<double, double>> steps; // a grown label's bottom and the shift below it
    bool split = false;                     // a part of a band split over pages
    bool continued = false;                 // a part after the first

    const Text* textOf(qsizetype control) const {
        for (const Text& t : texts)
            if (t.control == control)
                return &t;
        return nullptr;
    }

    double shift(double y) const {
        double by = 0;
        for (const auto& [bottom, down] : steps)
            if (bottom <= y + kFitTolerance)
                by = std::max(by, down);
        return by;
    }

    // The growths, the steps and the height from the texts' lines.
    void settle() {
        QList<const Text*> grown;
        for (Text& t : texts)
            if (t.grows) {
                t.growth = double(std::max<qsizetype>(t.lines.size(), 1) - 1) * t.lineHeight;
                grown.append(&t);
            }
        // From the highest bottom down, so that a label is pushed by those above it first.
        std::sort(grown.begin(), grown.end(), [](const Text* a, const Text* b) { return a->bottom < b->bottom; });
        steps.clear();
        double most = 0;
        for (const Text* t : grown) {
            const double down = shift(t->top) + t->growth;
            steps.append({t->bottom, down});
            most = std::max(most, down);
        }
        height = designHeight + most;
    }

    // How many of a text's lines end at or above depth.
    static qsizetype linesAbove(const Text& t, double depth) {
        if (depth == kWhole || t.lineHeight <= 0)
            return t.lines.size();
        return std::clamp<qsizetype>(qsizetype(std::floor((depth + kFitTolerance) / t.lineHeight)), 0, t.lines.size());
    }

    // The part of this band that shows the lines ending below depth from and at or above depth to.
    // A text of one line that a part before this one printed prints again (with its note under
    // it), so that every part of a row says whose row it is: the date beside a medication that
    // goes on over pages.
    BandFit part(double from, double to) const {
        BandFit fit = *this;
        fit.split = from > 0 || to != kWhole;
        fit.continued = from > 0;
        for (Text& t : fit.texts)
            if (t.grows) {
                const qsizetype first = linesAbove(t, from);
                if (fit.continued && t.lines.size() == 1 && first == 1) {
                    if (!t.continuedNote.isEmpty())
                        t.lines.append(t.continuedNote);
                    continue;
                }
                t.lines = t.lines.mid(first, linesAbove(t, to) - first);
            }
        fit.settle();
        return fit;
    }

    // The depth down to which the part that starts at depth from fits in room: kWhole when the
    // rest fits, else the deepest line bottom below which it still fits, and at least the first
    // such bottom (a part of one line per text is no higher than the design, its notes aside:
    // the run checks that the part fits).
    double partEnd(double from, double room) const {
        if (part(from, kWhole).height <= room + kFitTolerance)
            return kWhole;
        QList<double> bottoms;
        for (const Text& t : texts)
            if (t.grows)
                for (qsizetype j = linesAbove(t, from); j < t.lines.size(); ++j)
                    bottoms.append(double(j + 1) * t.lineHeight);
        std::sort(bottoms.begin(), bottoms.end());
        double end = bottoms.value(0, kWhole);
        for (const double bottom : bottoms) {
            if (part(from, bottom).height > room + kFitTolerance)
                break;
            end = bottom;
        }
        return end;
    }
};

// What laying out any one page of a run takes. The run finds where the pages break, going
// through the rows once, and keeps the first row and the number of rows of each page (and,
// for a row split over pages, the part of it the page shows): a page is laid out when it is
// drawn (or asked for) and dropped after, and a long report never holds more than one.
struct Report::Layout {
    std::shared_ptr<ReportDataset> rows;
    std::shared_ptr<ReportSection> header, detail, footer;
    double k = 72;
    double pageHeight = 0;
    struct PageRows {
        qsizetype first = 0;
        qsizetype count = 0;
        // The part of the first row on the page (see BandFit::part): all of it unless the row
        // is split over pages.
        double from = 0, to = kWhole;
    };
    QList<PageRows> pages;
    // The last row split over pages and its band as the run measured it: each page of it is
    // laid out from that rather than by measuring all of its texts again.
    qsizetype splitRow = -1;
    BandFit splitFit;
    int pageCount = 0;       // known once the pages are broken
    qsizetype position = -1; // the row the rows are at, -1 when unknown
    ReportRunState state;
    // Measures texts as a printed page of 72 units to the inch draws them, which is how the
    // report's targets are set up.
    Graphics measure{[] {
        auto image = std::make_shared<QImage>(1, 1, QImage::Format_RGB32);
        image->setDotsPerMeterX(2835); // 72 dpi
        image->setDotsPerMeterY(2835);
        return image;
    }()};
    Layout() { measure.setPrintedText(true); }

    // A page header or footer that grows is as high as its texts need up to its most: past
    // that its texts keep fewer lines, each one cut short ending in an ellipsis.
    double mostHeader = kWhole, mostFooter = kWhole;
    // Why the pages could not be broken: a band or a part of one that no page has room for.
    QString error;

    BandFit prepare(const ReportSection* section, double most = kWhole);
    void measureAs(const ReportLabel& label);
    void keepWithin(const ReportSection* section, BandFit& fit, double most);
    void place(ReportPage& page, const ReportSection* section, const BandFit& fit, double top);
    // False, with error saying why, when a row does not fit on a page.
    bool breakPages();
    void makePage(int index, ReportPage& page);
};

void Report::Layout::measureAs(const ReportLabel& label) {
    measure.FontName = label.TextFont;
    measure.FontSize = label.TextSize;
    measure.Bold = label.Bold;
    measure.Italic = label.Italic;
    measure.Underline = label.Underline;
}

// The most lines any text of the band may keep is the largest number at which the band is no
// higher than most; one line each is the design's height, which the run has checked fits.
void Report::Layout::keepWithin(const ReportSection* section, BandFit& fit, double most) {
    const auto heightWith = [&fit](qsizetype lines) {
        BandFit kept = fit;
        for (BandFit::Text& t : kept.texts)
            if (t.grows && t.lines.size() > lines)
                t.lines.resize(lines);
        kept.settle();
        return kept.height;
    };
    qsizetype fits = 1, tooMany = 1;
    for (const BandFit::Text& t : fit.texts)
        tooMany = std::max(tooMany, t.lines.size());
    while (tooMany - fits > 1) {
        const qsizetype middle = (fits + tooMany) / 2;
        if (heightWith(middle) <= most + kFitTolerance)
            fits = middle;
        else
            tooMany = middle;
    }
    const QString ellipsis(QChar(0x2026));
    for (BandFit::Text& t : fit.texts) {
        if (!t.grows || t.lines.size() <= fits)
            continue;
        const auto& label = static_cast<const ReportLabel&>(*section->Controls()[t.control]);
        measureAs(label);
        const double width = label.Width * k;
        const QString rest = t.lines.mid(fits - 1).join(QLatin1Char(' '));
        QString cut = measure.ElidedText(rest, width);
        // What is left out shows, even where the rest would fit on the one line.
        if (!cut.endsWith(ellipsis))
            cut = measure.ElidedText(rest + ellipsis, width);
        t.lines.resize(fits - 1);
        t.lines.append(cut);
        t.text = t.lines.join(QLatin1Char('\n'));
    }
    fit.settle();
}

Report::BandFit Report::Layout::prepare(const ReportSection* section, double most) {
    BandFit fit;
    if (!section)
        return fit;
    fit.designHeight = section->Height * k;
    const auto& controls = section->Controls();
    for (qsizetype i = 0; i < controls.size(); ++i) {
        auto* label = dynamic_cast<ReportLabel*>(controls[i].get());
        if (!label)
            continue;
        label->prepareText(state);
        if (label->BeforePrinting)
            label->BeforePrinting(*label);
        BandFit::Text text;
        text.control = i;
        text.text = label->Text;
        if (dynamic_cast<ReportPageNumberLabel*>(label)) {
            text.text.replace(ReportPageNumberLabel::PageNumberMarker, QString::number(state.pageNumber));
            // Before the pages are counted the marker stands in for the count it will become.
            if (pageCount > 0)
                text.text.replace(ReportPageNumberLabel::PageCountMarker, QString::number(pageCount));
        }
        if (label->CanGrow) {
            measureAs(*label);
            text.grows = true;
            text.lines = wrapText(measure, text.text, label->Width * k);
            text.continuedNote = label->ContinuedNote;
            text.lineHeight = measure.TextHeight();
            text.top = label->Top * k;
            text.bottom = (label->Top + label->Height) * k;
        }
        fit.texts.append(std::move(text));
    }
    fit.settle();
    if (fit.height > most + kFitTolerance)
        keepWithin(section, fit, most);
    return fit;
}

void Report::Layout::place(ReportPage& page, const ReportSection* section, const BandFit& fit, double top) {
    if (!section)
        return;
    const auto& controls = section->Controls();
    for (qsizetype i = 0; i < controls.size(); ++i) {
        if (auto* label = dynamic_cast<ReportLabel*>(controls[i].get())) {
            const BandFit::Text* text = fit.textOf(i);
            if (!text)
                continue;
            const double labelTop = label->Top * k;
            const QRectF box(label->Left * k, top + labelTop + fit.shift(labelTop), label->Width * k,
                             label->Height * k + text->growth);
            if (label->HasBackColor) {
                ReportItem fill;
                fill.kind = ReportItem::Kind::Fill;
                fill.control = label->Name();
                fill.box = box;
                fill.color = label->BackColor;
                page.items.append(fill);
            }
            ReportItem item;
            item.kind = ReportItem::Kind::Text;
            item.control = label->Name();
            item.box = box;
            item.text = text->text;
            item.font = label->TextFont;
            item.size = label->TextSize;
            item.bold = label->Bold;
            item.italic = label->Italic;
            item.underline = label->Underline;
            item.align = label->TextAlign;
            item.valign = label->VerticalAlign;
            item.color = label->TextColor;
            if (text->grows) {
                item.lines = text->lines;
                item.lineHeight = text->lineHeight;
                if (fit.split)
                    item.text = text->lines.join(QLatin1Char('\n'));
            }
            page.items.append(item);
        } else if (auto* line = dynamic_cast<ReportLineShape*>(controls[i].get())) {
            const double y1 = line->Y1 * k, y2 = line->Y2 * k;
            ReportItem item;
            item.kind = ReportItem::Kind::Line;
            item.control = line->Name();
            item.line = QLineF(line->X1 * k, top + y1 + fit.shift(y1), line->X2 * k, top + y2 + fit.shift(y2));
            item.color = line->LineColor;
            item.pen = std::max(line->PenWidth, line->PenHeight);
            page.items.append(item);
        }
    }
}

// The first band of a page goes on it, each further one while it ends above the footer; a
// band that does not fit below the last goes onto the next page, and one taller than a page's
// body is split over as many pages as it takes. The sum is made as the bands are placed, so
// the page breaks where adding band after band puts them. A band that grows is measured over
// its row; a header or footer that grows, over its page.
bool Report::Layout::breakPages() {
    if (!detail) {
        pages.append({0, 0});
        return true;
    }
    const auto tooTall = [this](qsizetype row) {
        error = QStringLiteral("Row %1 does not fit on a page of %2 points, even split between the lines of its "
                               "texts")
                    .arg(row + 1)
                    .arg(pageHeight);
        return false;
    };
    const bool headerGrows = canGrow(header.get());
    const bool detailGrows = canGrow(detail.get());
    const bool footerGrows = canGrow(footer.get());
    const double bandHeight = detail->Height * k;
    ReportDataset& data = *rows;
    data.Rewind();

    PageRows page;
    double y = 0, bottom = 0;
    auto startPage = [&](qsizetype row, double from) {
        state.pageNumber = int(pages.size()) + 1;
        state.row = nullptr;
        y = header ? (headerGrows ? prepare(header.get(), mostHeader).height : header->Height * k) : 0;
        bottom =
            pageHeight - (footer ? (footerGrows ? prepare(footer.get(), mostFooter).height : footer->Height * k) : 0);
        page = PageRows{row, 0, from};
    };
    startPage(0, 0);
    qsizetype row = 0;
    for (; !data.AtEnd(); data.NextRecord(), ++row) {
        BandFit fit;
        fit.designHeight = fit.height = bandHeight;
        if (detailGrows) {
            state.row = &data;
            fit = prepare(detail.get());
            state.row = nullptr;
        }
        if (page.count > 0 && y + fit.height > bottom + kFitTolerance) {
            pages.append(page);
            startPage(row, 0);
        }
        if (page.count == 0) {
            // Too tall for the page: its parts go one to a page, the last sharing its page
            // with the rows after it.
            for (double end = fit.partEnd(0, bottom - y); end != kWhole; end = fit.partEnd(end, bottom - y)) {
                if (fit.part(page.from, end).height > bottom - y + kFitTolerance)
                    return tooTall(row);
                splitRow = row;
                splitFit = fit;
                page.count = 1;
                page.to = end;
                pages.append(page);
                startPage(row, end);
            }
            fit = fit.part(page.from, kWhole);
            if (fit.height > bottom - y + kFitTolerance)
                return tooTall(row);
        }
        y += fit.height;
        ++page.count;
    }
    pages.append(page);
    position = row;
    pageCount = int(pages.size());
    return true;
}

void Report::Layout::makePage(int index, ReportPage& page) {
    page.items.clear();
    const PageRows rowsOfPage = pages.value(index);
    if (rowsOfPage.count > 0) {
        if (position < 0 || position > rowsOfPage.first) {
            rows->Rewind();
            position = 0;
        }
        for (; position < rowsOfPage.first; ++position)
            rows->NextRecord();
    }

    state.pageNumber = index + 1;
    state.row = nullptr;
    const BandFit headerFit = prepare(header.get(), mostHeader);
    place(page, header.get(), headerFit, 0);
    double y = headerFit.height;
    for (qsizetype band = 0; band < rowsOfPage.count; ++band) {
        state.row = rows.get();
        BandFit fit;
        if (band == 0 && (rowsOfPage.from > 0 || rowsOfPage.to != kWhole)) {
            if (splitRow != rowsOfPage.first) {
                splitRow = rowsOfPage.first;
                splitFit = prepare(detail.get());
            }
            fit = splitFit.part(rowsOfPage.from, rowsOfPage.to);
        } else {
            fit = prepare(detail.get());
        }
        place(page, detail.get(), fit, y);
        state.row = nullptr;
        y += fit.height;
        rows->NextRecord();
        ++position;
    }
    const BandFit footerFit = prepare(footer.get(), mostFooter);
    place(page, footer.get(), footerFit, pageHeight - footerFit.height);
}

bool Report::Run(RowSet& rows, PrinterSetup& setup) {
    return run(std::make_shared<ReportRowSetDataset>(rows), setup.Width(), setup.Height());
}

bool Report::Run(RowSet& rows, PDFDocument& document) {
    return run(std::make_shared<ReportRowSetDataset>(rows), document.PageWidth(), document.PageHeight());
}

bool Report::Run(ReportDataset& rows, PrinterSetup& setup) {
    return run(unowned(rows), setup.Width(), setup.Height());
}

bool Report::Run(ReportDataset& rows, PDFDocument& document) {
    return run(unowned(rows), document.PageWidth(), document.PageHeight());
}

bool Report::Run(RowSet& rows, double pageWidth, double pageHeight) {
    return run(std::make_shared<ReportRowSetDataset>(rows), pageWidth, pageHeight);
}

bool Report::Run(ReportDataset& rows, double pageWidth, double pageHeight) {
    return run(unowned(rows), pageWidth, pageHeight);
}

bool Report::run(std::shared_ptr<ReportDataset> rows, double pageWidth, double pageHeight) {
    m_document.reset();
    m_lastError.clear();
    const std::shared_ptr<ReportSection> detail = m_group ? m_group->Detail() : nullptr;
    if (!checkDesign(detail.get(), pageWidth, pageHeight))
        return false;

    auto layout = std::make_shared<Layout>();
    layout->rows = std::move(rows);
    layout->header = m_header;
    layout->detail = detail;
    layout->footer = m_footer;
    layout->k = pointsPerUnit();
    layout->pageHeight = pageHeight;
    layout->state.started = Clock::Now();
    // A header or footer that grows takes at most a quarter of the page, and the two leave room
    // for a row as designed: a long name in the header is cut short rather than the rows pushed
    // off the page.
    const double k = layout->k;
    const double headerHeight = m_header ? m_header->Height * k : 0;
    const double footerHeight = m_footer ? m_footer->Height * k : 0;
    const double spare = std::max(0.0, pageHeight - headerHeight - footerHeight - (detail ? detail->Height * k : 0));
    layout->mostHeader = std::max(headerHeight, std::min(kPageEdgeShare * pageHeight, headerHeight + spare / 2));
    layout->mostFooter = std::max(footerHeight, std::min(kPageEdgeShare * pageHeight, footerHeight + spare / 2));
    if (!layout->breakPages()) {
        m_lastError = layout->error;
        return false;
    }

    // The first page is laid out now, so that an error of the rows (a column they do not have)
    // or of a BeforePrinting handler ends the run itself.
    ReportPage first;
    layout->makePage(0, first);
    m_document = std::make_unique<ReportDocument>(
        pageWidth, pageHeight, int(layout->pages.size()),
        [layout](int index, ReportPage& page) { layout->makePage(index, page); }, std::move(first));
    return true;
}

bool Report::checkDesign(const ReportSection* detail, double pageWidth, double pageHeight) {
    const double k = pointsPerUnit();
    const double headerHeight = m_header ? m_header->Height * k : 0;
    const double footerHeight = m_footer ? m_footer->Height * k : 0;
    const double bandHeight = detail ? detail->Height * k : 0;
    if (!(pageWidth > 0) || !(pageHeight > 0)) {
        m_lastError =
            QStringLiteral("The page of %1 x %2 points has no room to print on").arg(pageWidth).arg(pageHeight);
        return false;
    }
    if (headerHeight < 0 || footerHeight < 0 || bandHeight < 0) {
        m_lastError = QStringLiteral("A section of the report has a negative height");
        return false;
    }
    const double bodyTop = headerHeight;
    const double bodyBottom = pageHeight - footerHeight;
    if (bodyBottom - bodyTop + kFitTolerance < bandHeight || bodyBottom < bodyTop - kFitTolerance) {
        m_lastError = QStringLiteral("The page of %1 x %2 points is too short for the report's header, footer and a "
                                     "row (%3 points)")
                          .arg(pageWidth)
                          .arg(pageHeight)
                          .arg(headerHeight + footerHeight + bandHeight);
        return false;
    }
    checkSupported(m_header.get());
    checkSupported(detail);
    checkSupported(m_footer.get());
    return true;
}

} // namespace platform
