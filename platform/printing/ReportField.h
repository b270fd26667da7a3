#pragma once

#include "platform/printing/ReportLabel.h"

namespace platform {

// A label that prints the value of one column of the current row: the column's StringValue,
// looked up by DataField (the column name). A column the rows do not have ends the run with
// the data source's error.
class ReportField : public ReportLabel {
public:
    explicit ReportField(const QString& name);

    QString DataField;
    // Only the empty format is offered: the value prints as the column's text. A non-empty
    // format ends the run with an UnsupportedOperationException.
    QString OutputFormat;

    void prepareText(const ReportRunState& state) override;
};

} // namespace platform
