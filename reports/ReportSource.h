#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class Window1;

// What a report command reads from the window it runs for, taken when the button is pressed,
// and where it leaves the values it works out. The window's handlers make one with
// fromWindow(); tests fill one in by hand.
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

    // The window's values the commands write: the hourly 15th and 75th percentiles the summary
    // chart draws, and the average and A1C of the last workbook export. Null: not kept.
    QList<double>* lowValues = nullptr;
    QList<double>* highValues = nullptr;
    double* AverageReading = nullptr;
    double* CalcA1C = nullptr;

    static ReportSource fromWindow(class Window1& window);
};
