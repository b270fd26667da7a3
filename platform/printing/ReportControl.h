#pragma once

#include <QString>
#include <memory>

namespace platform {

class Report;

// The base of everything placed in a report section: labels, fields, lines. A control is
// made under its name, given its settings, told its report (SetReport) and added to a
// section. Positions are in the report's units, measured from the top-left corner of the
// section that holds the control.
class ReportControl {
public:
    explicit ReportControl(const QString& name);
    virtual ~ReportControl();
    ReportControl(const ReportControl&) = delete;
    ReportControl& operator=(const ReportControl&) = delete;

    QString Name() const { return m_name; }

    // The report the control belongs to. The control holds it weakly: the report owns its
    // sections and controls, never the other way round, and this turns into nullptr once the
    // report is gone.
    platform::Report* Report() const;
    void SetReport(platform::Report* report);

private:
    QString m_name;
    std::weak_ptr<platform::Report*> m_report;
};

} // namespace platform
