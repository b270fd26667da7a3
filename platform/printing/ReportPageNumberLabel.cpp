#include "platform/printing/ReportPageNumberLabel.h"

namespace platform {

const QString ReportPageNumberLabel::PageNumberMarker = QStringLiteral("{page}");
const QString ReportPageNumberLabel::PageCountMarker = QStringLiteral("{pages}");

ReportPageNumberLabel::ReportPageNumberLabel(const QString& name) : ReportLabel(name) {
    Text = PageNumberMarker;
}

// The markers stay in Text; the engine replaces them in the printed copy once the number of
// pages is known.
void ReportPageNumberLabel::prepareText(const ReportRunState&) {}

} // namespace platform
