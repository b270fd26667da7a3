#pragma once

#include "platform/printing/ReportDataset.h"

namespace platform {

class RowSet;

// A RowSet seen as the rows of a report: each field reads its column's StringValue.
class ReportRowSetDataset : public ReportDataset {
public:
    explicit ReportRowSetDataset(RowSet& rows) : m_rows(rows) {}

    void Rewind() override;
    bool AtEnd() const override;
    void NextRecord() override;
    QString Field(const QString& name) const override;

private:
    RowSet& m_rows;
};

} // namespace platform
