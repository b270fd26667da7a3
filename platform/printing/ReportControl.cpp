/*
 * Links a control to its report through the report's weak anchor, which yields the report pointer
 * only while that anchor lives.
 */
#include "platform/printing/ReportControl.h"

#include "platform/printing/Report.h"

namespace platform {

ReportControl::ReportControl(const QString& name) : m_name(name) {}

ReportControl::~ReportControl() = default;

platform::Report* ReportControl::Report() const {
    auto anchor = m_report.lock();
    // An expired or never-set anchor gives nullptr.
    return anchor ? *anchor : nullptr;
}

void ReportControl::SetReport(platform::Report* report) {
    m_report = report ? report->weakSelf() : std::weak_ptr<platform::Report*>();
}

} // namespace platform
