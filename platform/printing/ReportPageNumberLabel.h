#pragma once

#include "platform/printing/ReportLabel.h"

namespace platform {

// A label whose text carries page markers, replaced when the page is printed:
// PageNumberMarker by the page's number (counted from 1) and PageCountMarker by the number of
// pages of the run, both as plain integers. A new label's Text is PageNumberMarker alone;
// "Page {page} of {pages}" prints e.g. "Page 2 of 5".
class ReportPageNumberLabel : public ReportLabel {
public:
    static const QString PageNumberMarker; // "{page}"
    static const QString PageCountMarker;  // "{pages}"

    explicit ReportPageNumberLabel(const QString& name);

    void prepareText(const ReportRunState& state) override;
};

} // namespace platform
