/*
 * Stores the group's name; AddDetail sets its detail section later.
 */
#include "platform/printing/ReportGroup.h"

namespace platform {

ReportGroup::ReportGroup(const QString& name) : m_name(name) {}

} // namespace platform
