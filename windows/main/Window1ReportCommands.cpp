/*
 * Turns the main window's state into the ReportSource that the shared report commands read, and
 * runs those commands for the window's three report buttons. Each command builds a fresh source
 * when it runs, so the source reflects the controls at that moment.
 */
#include "windows/main/Window1ReportCommands.h"

#include "app/DataFolder.h"
#include "app/FileTypeGroups.h"
#include "app/Tidemark.h"
#include "platform/core/RuntimeException.h"
#include "platform/files/StandardFolders.h"
#include "platform/ui/DesktopDateControl.h"
#include "platform/ui/DesktopTextField.h"
#include "reports/ReportCommands.h"
#include "windows/main/Window1.h"

// The source keeps a reference to window in Busy and pointers to its members, so it is good only
// while the window lives. Editing is read once here, so a later change is not seen.
ReportSource Window1ReportCommands::fromWindow(class Window1& window) {
    ReportSource source;
    source.Busy = [&window](bool on) { window.Busy(on); };
    source.Editing = window.isEditing();
    source.PeriodIndex = window.reportPeriodIndex();
    source.Name = window.txtName->Text();
    source.DOBDay = int(window.dteDOB->Day());
    source.DOBMonth = int(window.dteDOB->Month());
    source.DOBYear = int(window.dteDOB->Year());
    // Each lookup that can fail leaves its field at its default, so a missing folder does not stop
    // the report.
    try {
        source.StorePath = TidemarkFiles::storeFile().NativePath();
    } catch (const platform::RuntimeException&) {
        // No Documents folder: there is no store to read.
    }
    source.ProtectedFiles = TidemarkFiles::protectedFiles();
    try {
        source.SaveFolder = platform::SpecialFolder::Documents().NativePath();
    } catch (const platform::RuntimeException&) {
        // No Documents folder: the save dialogs open where they choose.
    }
    try {
        source.PrinterSettingsPath =
            TidemarkFiles::resourcesFolder().Child(QStringLiteral("PrinterSetup.txt")).NativePath();
    } catch (const platform::RuntimeException&) {
        // No resources folder: the printer starts from its defaults.
    }
    source.PDFFileType = FileTypeGroup3::MyPDF();
    source.WorkbookFileType = FileTypeGroup2::Excel();
    // Pointers, not copies: the commands work on the window's own lists and values.
    source.lowValues = &window.lowValues();
    source.highValues = &window.highValues();
    source.AverageReading = &window.AverageReading;
    source.CalcA1C = &window.CalcA1C;
    // Without an application object, myName and myDOB stay unset.
    if (Tidemark* app = App()) {
        source.myName = &app->myName;
        source.myDOB = &app->myDOB;
    }
    return source;
}

void Window1ReportCommands::PrintReport(class Window1& window) {
    ReportSource source = fromWindow(window);
    ReportCommands::PrintReport(source);
}

void Window1ReportCommands::ReportToPDF(class Window1& window) {
    ReportSource source = fromWindow(window);
    ReportCommands::ReportToPDF(source);
}

void Window1ReportCommands::ExportToExcel(class Window1& window) {
    ReportSource source = fromWindow(window);
    ReportCommands::ExportToExcel(source);
}
