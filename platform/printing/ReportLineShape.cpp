/*
 * Only the constructor; the line's points, colour and pen are public fields.
 */
#include "platform/printing/ReportLineShape.h"

namespace platform {

ReportLineShape::ReportLineShape(const QString& name) : ReportControl(name) {}

} // namespace platform
