#pragma once

#include "platform/printing/ReportControl.h"

#include <QList>
#include <QString>
#include <memory>

namespace platform {

// A band of a report: the page header, the page footer or the body printed once per row.
// It keeps its controls in the order they were added; they print in that order.
class ReportSection {
public:
    explicit ReportSection(const QString& name);

    QString Name() const { return m_name; }
    double Height = 0; // in the report's units

    void AddControl(std::shared_ptr<ReportControl> control);
    const QList<std::shared_ptr<ReportControl>>& Controls() const { return m_controls; }

private:
    QString m_name;
    QList<std::shared_ptr<ReportControl>> m_controls;
};

} // namespace platform
