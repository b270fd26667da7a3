#pragma once

#include "platform/printing/ReportLabel.h"

namespace platform {

// A label that prints the date on which the report run started (platform::Clock), in the
// form DateStyle selects.
class ReportDateLabel : public ReportLabel {
public:
    enum { ShortDate = 0, LongDate = 1, SQLDate = 2, SQLDateTime = 3 };

    explicit ReportDateLabel(const QString& name);

    // 0: the system's short date; 1: the system's long date; 2: "yyyy-MM-dd";
    // 3: "yyyy-MM-dd HH:mm:ss". Any other value prints the short date.
    int DateStyle = ShortDate;

    void prepareText(const ReportRunState& state) override;
};

} // namespace platform
