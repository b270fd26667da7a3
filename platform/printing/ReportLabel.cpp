/*
 * A plain label's prepareText leaves Text untouched, so it prints whatever was set.
 */
#include "platform/printing/ReportLabel.h"

namespace platform {

ReportLabel::ReportLabel(const QString& name) : ReportControl(name) {}

ReportLabel::~ReportLabel() = default;

void ReportLabel::prepareText(const ReportRunState&) {}

} // namespace platform
