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

namespace platform {

namespace {

// A band that ends within this much of the footer's top still fits: the heights are sums of
// decimal fractions of an inch.
constexpr double kFitTolerance = 1e-6;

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

// A text's lines at the measuring context's font, none wider than width: broken between words,
// at the text's own line breaks, and inside a word too wide for a line by itself (at least one
// character a line, and never between the two halves of a surrogate pair).
QStringList wrapText(const Graphics& g, const QString& text, double width) {
    if (width <= 0 || (!text.contains(QLatin1Char('\n')) && g.TextWidth(text) <= width))
        return {text};
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        bool started = false;
        for (QString word : paragraph.split(QLatin1Char(' '))) {
            if (started) {
                const QString candidate = line + QLatin1Char(' ') + word;
                if (g.TextWidth(candidate) <= width) {
                    line = candidate;
                    continue;
                }
                lines << line;
            }
            started = true;
            while (word.size() > 1 && g.TextWidth(word) > width) {
                // The longest beginning that fits, found by halving.
                qsizetype fits = 1, tooLong = word.size();
                while (tooLong - fits > 1) {
                    const qsizetype middle = (fits + tooLong) / 2;
                    if (g.TextWidth(word.left(middle)) <= width)
                        fits = middle;
                    else
                        tooLong = middle;
                }
                if (word.at(fits - 1).isHighSurrogate())
                    fits = fits > 1 ? fits - 1 : fits + 1;
                lines << word.left(fits);
                word = word.mid(fits);
            }
            line = word;
        }
        lines << line;
    }
    return lines;
}

} // namespace

// Where the parts of a section lie when its band is laid out over the current row: the lines
// of its labels that can grow, and how far down each part of the design moves. A label that
// grows pushes down whatever lies at or below its bottom, by its own growth plus however far
// it was pushed down itself; shift(y) is that for a point y of the design (points from the
// section's top).
struct Report::BandFit {
    double height = 0;        // points
    QList<QStringList> lines; // per control: the lines of a label that can grow
    QList<double> lineHeights;
    QList<double> growths;
    QList<std::pair<double, double>> steps; // a grown label's bottom and the shift below it

    double shift(double y) const {
        double by = 0;
        for (const auto& [bottom, down] : steps)
            if (bottom <= y + kFitTolerance)
                by = std::max(by, down);
        return by;
    }
};

// What laying out any one page of a run takes. The run finds where the pages break, going
// through the rows once, and keeps the first row and the number of rows of each page: a page
// is laid out when it is drawn (or asked for) and dropped after, and a long report never holds
// more than one.
struct Report::Layout {
    std::shared_ptr<ReportDataset> rows;
    std::shared_ptr<ReportSection> header, detail, footer;
    double k = 72;
    double pageHeight = 0;
    struct PageRows {
        qsizetype first = 0;
        qsizetype count = 0;
    };
    QList<PageRows> pages;
    qsizetype position = -1; // the row the rows are at, -1 when unknown
    ReportRunState state;
    // Measures texts as a page of 72 units to the inch draws them, which is how the report's
    // targets are set up.
    Graphics measure{[] {
        auto image = std::make_shared<QImage>(1, 1, QImage::Format_RGB32);
        image->setDotsPerMeterX(2835); // 72 dpi
        image->setDotsPerMeterY(2835);
        return image;
    }()};

    BandFit prepare(const ReportSection* section);
    void place(ReportPage& page, const ReportSection* section, const BandFit& fit, double top, QList<int>& numbered);
    void makePage(int index, ReportPage& page);
};

Report::BandFit Report::Layout::prepare(const ReportSection* section) {
    BandFit fit;
    if (!section)
        return fit;
    fit.height = section->Height * k;
    const auto& controls = section->Controls();
    fit.lines.resize(controls.size());
    fit.lineHeights.resize(controls.size());
    fit.growths.resize(controls.size());
    struct Grown {
        double top, bottom, growth;
    };
    QList<Grown> grown;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        auto* label = dynamic_cast<ReportLabel*>(controls[i].get());
        if (!label)
            continue;
        label->prepareText(state);
        if (label->BeforePrinting)
            label->BeforePrinting(*label);
        if (!label->CanGrow)
            continue;
        measure.FontName = label->TextFont;
        measure.FontSize = label->TextSize;
        measure.Bold = label->Bold;
        measure.Italic = label->Italic;
        measure.Underline = label->Underline;
        fit.lines[i] = wrapText(measure, label->Text, label->Width * k);
        fit.lineHeights[i] = measure.TextHeight();
        fit.growths[i] = double(fit.lines[i].size() - 1) * fit.lineHeights[i];
        grown.append({label->Top * k, (label->Top + label->Height) * k, fit.growths[i]});
    }
    // From the highest bottom down, so that a label is pushed by those above it first.
    std::sort(grown.begin(), grown.end(), [](const Grown& a, const Grown& b) { return a.bottom < b.bottom; });
    double most = 0;
    for (const Grown& g : grown) {
        const double down = fit.shift(g.top) + g.growth;
        fit.steps.append({g.bottom, down});
        most = std::max(most, down);
    }
    fit.height += most;
    return fit;
}

void Report::Layout::place(ReportPage& page, const ReportSection* section, const BandFit& fit, double top,
                           QList<int>& numbered) {
    if (!section)
        return;
    const auto& controls = section->Controls();
    for (qsizetype i = 0; i < controls.size(); ++i) {
        if (auto* label = dynamic_cast<ReportLabel*>(controls[i].get())) {
            const double labelTop = label->Top * k;
            const QRectF box(label->Left * k, top + labelTop + fit.shift(labelTop), label->Width * k,
                             label->Height * k + fit.growths.value(i));
            if (label->HasBackColor) {
                ReportItem fill;
                fill.kind = ReportItem::Kind::Fill;
                fill.control = label->Name();
                fill.box = box;
                fill.color = label->BackColor;
                page.items.append(fill);
            }
            ReportItem text;
            text.kind = ReportItem::Kind::Text;
            text.control = label->Name();
            text.box = box;
            text.text = label->Text;
            text.font = label->TextFont;
            text.size = label->TextSize;
            text.bold = label->Bold;
            text.italic = label->Italic;
            text.underline = label->Underline;
            text.align = label->TextAlign;
            text.valign = label->VerticalAlign;
            text.color = label->TextColor;
            if (label->CanGrow) {
                text.lines = fit.lines.value(i);
                text.lineHeight = fit.lineHeights.value(i);
            }
            if (dynamic_cast<ReportPageNumberLabel*>(label))
                numbered.append(int(page.items.size()));
            page.items.append(text);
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

    QList<int> numbered;
    state.pageNumber = index + 1;
    state.row = nullptr;
    const BandFit headerFit = prepare(header.get());
    place(page, header.get(), headerFit, 0, numbered);
    double y = headerFit.height;
    for (qsizetype band = 0; band < rowsOfPage.count; ++band) {
        state.row = rows.get();
        const BandFit fit = prepare(detail.get());
        place(page, detail.get(), fit, y, numbered);
        state.row = nullptr;
        y += fit.height;
        rows->NextRecord();
        ++position;
    }
    const BandFit footerFit = prepare(footer.get());
    place(page, footer.get(), footerFit, pageHeight - footerFit.height, numbered);

    const QString number = QString::number(index + 1);
    const QString count = QString::number(pages.size());
    for (const int at : numbered) {
        ReportItem& item = page.items[at];
        item.text.replace(ReportPageNumberLabel::PageNumberMarker, number);
        item.text.replace(ReportPageNumberLabel::PageCountMarker, count);
        for (QString& line : item.lines) {
            line.replace(ReportPageNumberLabel::PageNumberMarker, number);
            line.replace(ReportPageNumberLabel::PageCountMarker, count);
        }
    }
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

bool Report::Run(ReportDataset& rows, double pageWidth, double pageHeight) {
    return run(unowned(rows), pageWidth, pageHeight);
}

bool Report::run(std::shared_ptr<ReportDataset> rows, double pageWidth, double pageHeight) {
    m_document.reset();
    m_lastError.clear();

    const double k = pointsPerUnit();
    const std::shared_ptr<ReportSection> detail = m_group ? m_group->Detail() : nullptr;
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
    checkSupported(detail.get());
    checkSupported(m_footer.get());

    auto layout = std::make_shared<Layout>();
    layout->rows = std::move(rows);
    layout->header = m_header;
    layout->detail = detail;
    layout->footer = m_footer;
    layout->k = k;
    layout->pageHeight = pageHeight;
    layout->state.started = Clock::Now();

    const bool headerGrows = canGrow(m_header.get());
    const bool detailGrows = canGrow(detail.get());
    const bool footerGrows = canGrow(m_footer.get());
    if (detail) {
        // The first band of a page always goes on it; each further one while it ends above the
        // footer. The sum is made as the bands are placed, so the page breaks where adding
        // band after band puts them. A band that grows is measured over its row; a header or
        // footer that grows, over its page.
        ReportDataset& data = *layout->rows;
        data.Rewind();
        qsizetype row = 0;
        while (true) {
            layout->state.pageNumber = int(layout->pages.size()) + 1;
            layout->state.row = nullptr;
            const double top = headerGrows ? layout->prepare(m_header.get()).height : headerHeight;
            const double bottom = pageHeight - (footerGrows ? layout->prepare(m_footer.get()).height : footerHeight);
            Layout::PageRows page{row, 0};
            double y = top;
            for (; !data.AtEnd(); data.NextRecord(), ++row, ++page.count) {
                double height = bandHeight;
                if (detailGrows) {
                    layout->state.row = &data;
                    height = layout->prepare(detail.get()).height;
                    layout->state.row = nullptr;
                }
                if (page.count > 0 && y + height > bottom + kFitTolerance)
                    break;
                y += height;
            }
            layout->pages.append(page);
            if (data.AtEnd())
                break;
        }
        layout->position = row;
    } else {
        layout->pages.append({0, 0});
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

} // namespace platform
