#pragma once

#include "platform/printing/ReportSection.h"

#include <QString>
#include <memory>

namespace platform {

// A group of a report: its detail section prints once for every row of the data, in the
// order of the rows. Groups break on no column and have no header or footer of their own.
class ReportGroup {
public:
    explicit ReportGroup(const QString& name);

    QString Name() const { return m_name; }
    void AddDetail(std::shared_ptr<ReportSection> section) { m_detail = std::move(section); }
    std::shared_ptr<ReportSection> Detail() const { return m_detail; }

private:
    QString m_name;
    std::shared_ptr<ReportSection> m_detail;
};

} // namespace platform
