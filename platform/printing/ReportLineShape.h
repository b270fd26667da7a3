#pragma once

#include "platform/printing/ReportControl.h"

#include <QColor>

namespace platform {

// A straight line between two points, in the report's units from the top-left of the
// section. A line may reach outside its section's band; it is drawn where it lies.
class ReportLineShape : public ReportControl {
public:
    explicit ReportLineShape(const QString& name);

    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
    QColor LineColor = QColor(0, 0, 0);
    // 0: solid, the only style offered; another value ends the run with an
    // UnsupportedOperationException.
    int LineStyle = 0;
    // The pen, in points; the line is drawn with the larger of the two.
    double PenWidth = 1;
    double PenHeight = 1;
};

} // namespace platform
