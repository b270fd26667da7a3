#pragma once

#include "platform/printing/ReportDocument.h"
#include "platform/printing/ReportGroup.h"
#include "platform/printing/ReportSection.h"

#include <QString>
#include <memory>

namespace platform {

class PDFDocument;
class PrinterSetup;
class ReportDataset;
class RowSet;

// A report: a subclass's constructor builds the design (sections with labels, fields and
// lines, in the units it hands to this constructor), adds the page header and footer and one
// group whose detail section is the body. Run then lays the rows out onto pages of the
// target's size and gives the Document, which draws them into a print job or a PDF document.
// The document lays each page out as it draws it (or as it is asked for) and drops it after,
// so it reads the rows again: they must stay as they were until the document is done with.
// A label's BeforePrinting is raised each time its page is laid out.
//
// Each page: the page header at the page's top, then one body band per row, each below the
// last, while a band fits above the page footer; the footer at the page's bottom. A section
// with a label that can grow (ReportLabel::CanGrow) is as high as its band's texts need, and
// a band that does not fit goes whole onto the next page; a band taller than a page's body
// is split between the lines of its texts over as many pages as it takes, each part laid out
// as a band of its own (its rules drawn for it), so nothing prints over or below the footer.
// Each further part prints the band's one-line texts again (a label that cannot grow, and one
// that can grow whose text is one line, with its ContinuedNote under it), so that every part
// says whose row it is; a band split over pages is measured (and its BeforePrinting raised)
// once, and its parts laid out from that. Header and footer repeat on every page; one that
// grows takes at most a quarter of the page and leaves room for a band as designed, its texts
// past that cut short, their last line ending in an ellipsis ("…"). Without rows the run
// still makes one page with its header and footer. Everything is placed in points from the
// top-left of the target's page (for a printer, of its printable area).
class Report {
public:
    enum class Unit { Points = 0, Inches = 1, Centimeters = 2, Millimeters = 3 };

    explicit Report(Unit units = Unit::Inches);
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    Unit Units() const { return m_units; }

    void AddHeader(std::shared_ptr<ReportSection> section) { m_header = std::move(section); }
    void AddFooter(std::shared_ptr<ReportSection> section) { m_footer = std::move(section); }
    // One group per report; a second raises UnsupportedOperationException.
    void AddGroup(std::shared_ptr<ReportGroup> group);

    // Lays the report out over the rows, from the first row on, at the page size of the
    // target. True when the pages were made, every band inside its page's body; false, with
    // LastError() saying why, when the design cannot be laid out on that page (the header,
    // footer and one band do not fit, or a part of a band split over pages does not).
    // An unsupported setting, or an error of the rows (a column they do not have) or of a
    // BeforePrinting handler on the first page, is raised to the caller; on a later page it is
    // raised by the document when it lays that page out.
    bool Run(RowSet& rows, PrinterSetup& setup);
    bool Run(RowSet& rows, PDFDocument& document);
    bool Run(ReportDataset& rows, PrinterSetup& setup);
    bool Run(ReportDataset& rows, PDFDocument& document);
    // The same at a page size given in points.
    bool Run(RowSet& rows, double pageWidth, double pageHeight);
    bool Run(ReportDataset& rows, double pageWidth, double pageHeight);

    // The pages of the last successful run, or nullptr.
    ReportDocument* Document() const { return m_document.get(); }
    QString LastError() const { return m_lastError; }
    // Drops the document of the last run.
    void Close() { m_document.reset(); }

    // One report unit in points.
    double pointsPerUnit() const;

    // The anchor that the controls' weak back-references hold (engine use).
    std::weak_ptr<Report*> weakSelf() const { return m_self; }

private:
    struct Layout;
    struct BandFit;
    bool run(std::shared_ptr<ReportDataset> rows, double pageWidth, double pageHeight);
    // False, with LastError() saying why, when the design cannot be laid out on the page; an
    // unsupported setting raises.
    bool checkDesign(const ReportSection* detail, double pageWidth, double pageHeight);

    Unit m_units;
    std::shared_ptr<Report*> m_self;
    std::shared_ptr<ReportSection> m_header;
    std::shared_ptr<ReportSection> m_footer;
    std::shared_ptr<ReportGroup> m_group;
    std::unique_ptr<ReportDocument> m_document;
    QString m_lastError;
};

} // namespace platform
