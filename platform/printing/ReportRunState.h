#pragma once

#include "platform/printing/ReportDataset.h"

#include <QDateTime>

namespace platform {

// What the labels of a report see while the engine lays a run out.
struct ReportRunState {
    QDateTime started;                  // when the run started (platform::Clock)
    const ReportDataset* row = nullptr; // the current row while a body band is laid out, else nullptr
    int pageNumber = 0;                 // the page being laid out, from 1
};

} // namespace platform
