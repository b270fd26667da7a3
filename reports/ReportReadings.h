#pragma once

#include "platform/printing/Report.h"
#include "platform/printing/ReportDateLabel.h"
#include "platform/printing/ReportField.h"
#include "platform/printing/ReportLabel.h"
#include "platform/printing/ReportLineShape.h"
#include "platform/printing/ReportPageNumberLabel.h"
#include "platform/printing/ReportSection.h"

#include <memory>

// The readings report, in inches: a page header with the title row (title, date of the run,
// the user's name and date of birth) over the ruled heads of the eight columns; a body band
// per reading with the eight fields and the table's rules; a page footer with the page number.
// The name and date of birth are the ones the report is given: the application's, which the
// report commands hand on.
class ReportReadings : public platform::Report {
public:
    ReportReadings();

    // The user's name and date of birth (day "/" month "/" year) for the page header.
    QString myName;
    QString myDOB;

    void lblName_BeforePrinting(platform::ReportLabel& label);
    void lblDOB_BeforePrinting(platform::ReportLabel& label);

    using Section = std::shared_ptr<platform::ReportSection>;
    using Label = std::shared_ptr<platform::ReportLabel>;
    using Field = std::shared_ptr<platform::ReportField>;
    using Line = std::shared_ptr<platform::ReportLineShape>;

    Section PageHeader, Body, PageFooter;
    Line LineShape1;
    Label lblDateTime, lblReading, lblMeal, lblMedication, lblActivity, lblIllness, lblStressed, lblRoutineChange;
    Line LineShape2, LineShape3, LineShape4, LineShape5, LineShape6, LineShape7, LineShape8, LineShape9, LineShape10;
    Label lblTidemarkReport;
    std::shared_ptr<platform::ReportDateLabel> dlReportDate;
    Label lblName, lblMyName, lblMyDOB, lblDOB;
    Field fldDateTime, fldReading, fldMeal, fldMedication, fldActivity, fldIllness, fldStressed, fldRoutineChange;
    Line LineShape13, LineShape14, LineShape15, LineShape16, LineShape17, LineShape18, LineShape19, LineShape21,
        LineShape22, LineShape23, LineShape12, LineShape24;
    std::shared_ptr<platform::ReportPageNumberLabel> PageNumberLabel1;
    Label lblPage;
};
