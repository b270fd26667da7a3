#pragma once

#include "reports/ReportSource.h"

class Window1;

// The report commands as the main window's buttons run them: each takes a ReportSource made
// from the window's controls and values and from the application (the store, the printer
// settings, the file types, the name and date of birth the report prints).
class Window1ReportCommands {
public:
    static ReportSource fromWindow(class Window1& window);

    static void PrintReport(class Window1& window);
    static void ReportToPDF(class Window1& window);
    static void ExportToExcel(class Window1& window);
};
