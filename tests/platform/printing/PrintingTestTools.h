#pragma once

#include "platform/printing/Report.h"
#include "platform/printing/ReportDataset.h"
#include "platform/printing/ReportSection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace printingtest {

// Puts the sections into the report: the page header and footer (either may be null) and the
// body as the detail of the report's one group.
void setSections(platform::Report& report, std::shared_ptr<platform::ReportSection> header,
                 std::shared_ptr<platform::ReportSection> body, std::shared_ptr<platform::ReportSection> footer);

// Rows held in lists of texts, for running reports without a database.
class ListDataset : public platform::ReportDataset {
public:
    ListDataset(QStringList columns, QList<QStringList> rows)
        : m_columns(std::move(columns)), m_rows(std::move(rows)) {}

    void Rewind() override { m_row = 0; }
    bool AtEnd() const override { return m_row >= m_rows.size(); }
    void NextRecord() override { ++m_row; }
    QString Field(const QString& name) const override;

private:
    QStringList m_columns;
    QList<QStringList> m_rows;
    int m_row = 0;
};

} // namespace printingtest
