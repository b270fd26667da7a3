/*
 * Helps the printing tests build and feed reports: setSections places optional page header and
 * footer sections and puts the body into a new detail group. ListDataset serves fields from rows
 * held in memory, looked up by column name in its current row.
 */
#include "PrintingTestTools.h"

#include "platform/core/RuntimeException.h"
#include "platform/printing/ReportGroup.h"

namespace printingtest {

void setSections(platform::Report& report, std::shared_ptr<platform::ReportSection> header,
                 std::shared_ptr<platform::ReportSection> body, std::shared_ptr<platform::ReportSection> footer) {
    if (header)
        report.AddHeader(std::move(header));
    if (footer)
        report.AddFooter(std::move(footer));
    // The body always goes into a newly made group named detailGroup, so each call adds one more
    // group to the report.
    auto group = std::make_shared<platform::ReportGroup>(QStringLiteral("detailGroup"));
    group->AddDetail(std::move(body));
    report.AddGroup(group);
}

QString ListDataset::Field(const QString& name) const {
    const qsizetype column = m_columns.indexOf(name);
    // An unknown column throws rather than giving an empty text, so a misspelt DataField shows up
    // as an error.
    if (column < 0)
        throw platform::RuntimeException(QStringLiteral("No column %1").arg(name));
    // at() needs m_row to be before the end, which holds when the caller checks AtEnd before
    // reading.
    return m_rows.at(m_row).at(column);
}

} // namespace printingtest
