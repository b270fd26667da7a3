#include "platform/printing/ReportField.h"

#include "platform/printing/ReportRunState.h"

namespace platform {

ReportField::ReportField(const QString& name) : ReportLabel(name) {}

void ReportField::prepareText(const ReportRunState& state) {
    // Outside the body there is no current row; the field then prints what its text holds.
    if (state.row)
        Text = state.row->Field(DataField);
}

} // namespace platform
