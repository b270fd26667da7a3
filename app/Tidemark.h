#pragma once

#include "platform/core/TerminationSignals.h"
#include "platform/ui/DesktopApplication.h"

#include <QString>

// The application object: one per run, made at start-up before any window. At Opening it
// makes sure the reading store exists (a copy of the template on a first start), reads the
// user's name and date of birth from the data file, and prunes readings older than a year.
class Tidemark : public platform::DesktopApplication {
public:
    // Sets the version data and installs the menu bar and the kit's icons.
    Tidemark();

    // The user's name, and date of birth as day "/" month "/" year, for the run; empty until
    // the data file or a report command fills them.
    QString myName;
    QString myDOB;

    // "1.8.0.0": the version as the program's packaging shows it.
    QString ShortVersion;

    // False once Opening has found that the store could not be made; the program then shows
    // no window, which would otherwise open (and so create) an empty store file.
    bool storeReady() const { return m_storeReady; }

private:
    void App_Opening();
    // Ensures Documents/Tidemark/Tidemark.sqlite, copying the template when it is missing.
    // False (after a message) when the store cannot be made.
    bool ensureStore();
    void readDataFile();
    // Deletes readings older than one year and compacts the store; false after a failure,
    // which it has reported.
    bool DeleteOldRecords();

    bool m_storeReady = true;
    // A logout, shutdown or Ctrl+C ends the program as File > Exit does, without asking.
    platform::TerminationSignals m_terminationSignals;
};

// The application object of the run.
Tidemark* App();
