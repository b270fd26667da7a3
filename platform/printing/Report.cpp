#include "platform/printing/Report.h"

#include "platform/core/Clock.h"
#include "platform/core/RuntimeException.h"
#include "platform/printing/PDFDocument.h"
#include "platform/printing/PrinterSetup.h"
#include "platform/printing/ReportDataset.h"
#include "platform/printing/ReportField.h"
#include "platform/printing/ReportLineShape.h"
#include "platform/printing/ReportPageNumberLabel.h"
#include "platform/printing/ReportRowSetDataset.h"
#include "platform/printing/ReportRunState.h"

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

} // namespace

// What laying out any one page of a run takes. Every band has the same height, so the rows of
// page n are known without laying out the pages before it: a page is laid out when it is
// drawn (or asked for) and dropped after, and a long report never holds more than one.
struct Report::Layout {
    std::shared_ptr<ReportDataset> rows;
    std::shared_ptr<ReportSection> header, detail, footer;
    double k = 72;
    double pageHeight = 0;
    double bodyTop = 0;
    double footerHeight = 0;
    double bandHeight = 0;
    qsizetype rowCount = 0;
    qsizetype bandsPerPage = 1;
    int pageCount = 1;
    qsizetype position = -1; // the row the rows are at, -1 when unknown
    ReportRunState state;

    void place(ReportPage& page, const ReportSection* section, double top, QList<int>& numbered);
    void makePage(int index, ReportPage& page);
};

void Report::Layout::place(ReportPage& page, const ReportSection* section, double top, QList<int>& numbered) {
    if (!section)
        return;
    for (const auto& control : section->Controls()) {
        if (auto* label = dynamic_cast<ReportLabel*>(control.get())) {
            label->prepareText(state);
            if (label->BeforePrinting)
                label->BeforePrinting(*label);
            const QRectF box(label->Left * k, top + label->Top * k, label->Width * k, label->Height * k);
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
            if (dynamic_cast<ReportPageNumberLabel*>(label))
                numbered.append(int(page.items.size()));
            page.items.append(text);
        } else if (auto* line = dynamic_cast<ReportLineShape*>(control.get())) {
            ReportItem item;
            item.kind = ReportItem::Kind::Line;
            item.control = line->Name();
            item.line = QLineF(line->X1 * k, top + line->Y1 * k, line->X2 * k, top + line->Y2 * k);
            item.color = line->LineColor;
            item.pen = std::max(line->PenWidth, line->PenHeight);
            page.items.append(item);
        }
    }
}

void Report::Layout::makePage(int index, ReportPage& page) {
    page.items.clear();
    const qsizetype first = detail ? qsizetype(index) * bandsPerPage : rowCount;
    const qsizetype bands = std::clamp<qsizetype>(rowCount - first, 0, bandsPerPage);
    if (bands > 0) {
        if (position < 0 || position > first) {
            rows->Rewind();
            position = 0;
        }
        for (; position < first; ++position)
            rows->NextRecord();
    }

    QList<int> numbered;
    state.pageNumber = index + 1;
    state.row = nullptr;
    place(page, header.get(), 0, numbered);
    double y = bodyTop;
    for (qsizetype band = 0; band < bands; ++band) {
        state.row = rows.get();
        place(page, detail.get(), y, numbered);
        state.row = nullptr;
        y += bandHeight;
        rows->NextRecord();
        ++position;
    }
    place(page, footer.get(), pageHeight - footerHeight, numbered);

    const QString number = QString::number(index + 1);
    const QString count = QString::number(pageCount);
    for (const int at : numbered) {
        ReportItem& item = page.items[at];
        item.text.replace(ReportPageNumberLabel::PageNumberMarker, number);
        item.text.replace(ReportPageNumberLabel::PageCountMarker, count);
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
    layout->bodyTop = bodyTop;
    layout->footerHeight = footerHeight;
    layout->bandHeight = bandHeight;
    layout->state.started = Clock::Now();

    if (detail) {
        ReportDataset& data = *layout->rows;
        data.Rewind();
        for (; !data.AtEnd(); data.NextRecord())
            ++layout->rowCount;
        layout->position = layout->rowCount;
        // The first band of a page always goes on it; each further one while it ends above the
        // footer. The sum is made as the bands are placed, so the page breaks where adding
        // band after band puts them.
        qsizetype perPage = 1;
        double y = bodyTop + bandHeight;
        while (perPage < layout->rowCount && y + bandHeight <= bodyBottom + kFitTolerance) {
            ++perPage;
            y += bandHeight;
        }
        layout->bandsPerPage = perPage;
        layout->pageCount = int(std::max<qsizetype>(1, (layout->rowCount + perPage - 1) / perPage));
    }

    // The first page is laid out now, so that an error of the rows (a column they do not have)
    // or of a BeforePrinting handler ends the run itself.
    ReportPage first;
    layout->makePage(0, first);
    m_document = std::make_unique<ReportDocument>(
        pageWidth, pageHeight, layout->pageCount,
        [layout](int index, ReportPage& page) { layout->makePage(index, page); }, std::move(first));
    return true;
}

} // namespace platform
