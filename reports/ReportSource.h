#pragma once

#include "platform/files/ProtectedFiles.h"
#include "platform/ui/FileType.h"

#include <QList>
#include <QString>
#include <functional>

// What a report command reads from the window it runs for, taken when the button is pressed,
// what it needs of the program (its places and file types), and where it leaves the values it
// works out. The main window makes one from its controls and the application; tests fill one
// in by hand.
struct ReportSource {
    // Shows (true) or hides (false) the window's busy overlay.
    std::function<void(bool)> Busy;
    // A reading is being entered or edited: the commands refuse to run.
    bool Editing = false;
    // rgDays' selected index.
    int PeriodIndex = 0;
    // The name field's text and the date-of-birth control's day, month and year.
    QString Name;
    int DOBDay = 0;
    int DOBMonth = 0;
    int DOBYear = 0;

    // The reading store (Documents/Tidemark/Tidemark.sqlite); empty when there is no
    // Documents folder, so no store.
    QString StorePath;
    // The folder the PDF and workbook save dialogs open in (the Documents folder, as for a
    // backup); empty: the dialog's own choice.
    QString SaveFolder;
    // The files no report may be saved or printed over (the store and the data file).
    platform::ProtectedFiles ProtectedFiles;
    // The printer settings a printed report starts from, when that file exists.
    QString PrinterSettingsPath;
    // The file types the PDF and workbook save dialogs offer.
    platform::FileType PDFFileType;
    platform::FileType WorkbookFileType;

    // The window's values the commands write: the hourly 15th and 75th percentiles the summary
    // chart draws, and the average and A1C of the last workbook export. Null: not kept.
    QList<double>* lowValues = nullptr;
    QList<double>* highValues = nullptr;
    double* AverageReading = nullptr;
    double* CalcA1C = nullptr;
    // The application's name and date of birth (day "/" month "/" year), which the print and
    // PDF commands set to the window's for the run, as the report's page header prints them.
    // Null: not kept.
    QString* myName = nullptr;
    QString* myDOB = nullptr;
};
