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

bool Report::Run(RowSet& rows, PrinterSetup& setup) {
    ReportRowSetDataset data(rows);
    return Run(data, setup);
}

bool Report::Run(RowSet& rows, PDFDocument& document) {
    ReportRowSetDataset data(rows);
    return Run(data, document);
}

bool Report::Run(ReportDataset& rows, PrinterSetup& setup) {
    return Run(rows, setup.Width(), setup.Height());
}

bool Report::Run(ReportDataset& rows, PDFDocument& document) {
    return Run(rows, document.PageWidth(), document.PageHeight());
}

bool Report::Run(ReportDataset& rows, double pageWidth, double pageHeight) {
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

    ReportRunState state;
    state.started = Clock::Now();
    QList<ReportPage> pages;
    // Items of page-number labels, whose markers are replaced once the number of pages is known.
    QList<std::pair<int, int>> numbered;

    auto place = [&](const ReportSection* section, double top) {
        if (!section)
            return;
        ReportPage& page = pages.last();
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
                    numbered.append({int(pages.size()) - 1, int(page.items.size())});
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
    };
    auto startPage = [&] {
        pages.append(ReportPage());
        state.pageNumber = int(pages.size());
        state.row = nullptr;
        place(m_header.get(), 0);
    };
    auto endPage = [&] {
        state.row = nullptr;
        place(m_footer.get(), pageHeight - footerHeight);
    };

    rows.Rewind();
    startPage();
    double y = bodyTop;
    bool bandOnPage = false;
    while (detail && !rows.AtEnd()) {
        if (bandOnPage && y + bandHeight > bodyBottom + kFitTolerance) {
            endPage();
            startPage();
            y = bodyTop;
        }
        state.row = &rows;
        place(detail.get(), y);
        state.row = nullptr;
        bandOnPage = true;
        y += bandHeight;
        rows.NextRecord();
    }
    endPage();

    const QString pageCount = QString::number(pages.size());
    for (const auto& [pageIndex, itemIndex] : numbered) {
        ReportItem& item = pages[pageIndex].items[itemIndex];
        item.text.replace(ReportPageNumberLabel::PageNumberMarker, QString::number(pageIndex + 1));
        item.text.replace(ReportPageNumberLabel::PageCountMarker, pageCount);
    }
    m_document = std::make_unique<ReportDocument>(pageWidth, pageHeight, std::move(pages));
    return true;
}

} // namespace platform
