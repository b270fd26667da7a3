/*
 * Fills a report source from the window's controls and values as they stand when it is called; the
 * paths, file types and name pointers keep the struct's defaults.
 */
#include "reports/ReportSource.h"

#include "platform/ui/DesktopDateControl.h"
#include "platform/ui/DesktopTextField.h"
#include "windows/main/Window1.h"

ReportSource ReportSource::fromWindow(class Window1& window) {
    ReportSource source;
    // The lambda holds the window by reference, so the source must not outlive the window.
    source.Busy = [&window](bool on) { window.Busy(on); };
    source.Editing = window.isEditing();
    source.PeriodIndex = window.reportPeriodIndex();
    source.Name = window.txtName->Text();
    source.DOBDay = int(window.dteDOB->Day());
    source.DOBMonth = int(window.dteDOB->Month());
    source.DOBYear = int(window.dteDOB->Year());
    source.lowValues = &window.lowValues();
    source.highValues = &window.highValues();
    source.AverageReading = &window.AverageReading;
    source.CalcA1C = &window.CalcA1C;
    return source;
}
