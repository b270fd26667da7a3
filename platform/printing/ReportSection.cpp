/*
 * Keeps a section's controls in the order they were added.
 */
#include "platform/printing/ReportSection.h"

#include "platform/core/RuntimeException.h"

namespace platform {

ReportSection::ReportSection(const QString& name) : m_name(name) {}

void ReportSection::AddControl(std::shared_ptr<ReportControl> control) {
    // A null control is refused at once, naming the section, rather than stored.
    if (!control)
        throw NilObjectException(QStringLiteral("No control to add to the section %1").arg(m_name));
    m_controls.append(std::move(control));
}

} // namespace platform
