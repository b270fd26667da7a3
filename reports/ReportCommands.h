#pragma once

#include "reports/ReportSource.h"

// The main window's three report commands: the printed report, the PDF report shown in the
// viewer window, and the workbook export. Each shows the busy overlay while it runs and hides
// it at every end; an error is shown to the user, never left to escape.
class ReportCommands {
public:
    static void PrintReport(ReportSource& source);
    static void ReportToPDF(ReportSource& source);
    static void ExportToExcel(ReportSource& source);
};
