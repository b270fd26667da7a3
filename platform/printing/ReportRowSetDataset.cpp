/*
 * Adapts a RowSet to the report's dataset calls: the engine rewinds, reads fields and steps until
 * AtEnd.
 */
#include "platform/printing/ReportRowSetDataset.h"

#include "platform/database/RowSet.h"

namespace platform {

void ReportRowSetDataset::Rewind() {
    m_rows.MoveToFirstRow();
}

bool ReportRowSetDataset::AtEnd() const {
    // An empty row set is at its end at once.
    return m_rows.AfterLastRow() || m_rows.RowCount() == 0;
}

void ReportRowSetDataset::NextRecord() {
    m_rows.MoveToNextRow();
}

QString ReportRowSetDataset::Field(const QString& name) const {
    return m_rows.Column(name).StringValue();
}

} // namespace platform
