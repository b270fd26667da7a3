#pragma once

#include "platform/core/TerminationSignals.h"
#include "platform/ui/DesktopApplication.h"

#include <QString>

namespace platform {
class FolderItem;
}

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

    // False once Opening has found that the store could not be made, or that the store there
    // cannot be read; the program then shows no window, which would otherwise open (and so
    // create) an empty store file, or offer a form that cannot save.
    bool storeReady() const { return m_storeReady; }

private:
    void App_Opening();
    // Ensures Documents/Tidemark/Tidemark.sqlite, copying the template when it is missing.
    // False (after a message) when the store cannot be made, or an existing one is no readable
    // database.
    bool ensureStore();
    // Whether the existing store opens and reads as a whole database; false after a message
    // that says what is wrong and how a backup is put back.
    bool storeUsable(const platform::FolderItem& store);
    void readDataFile();
    // Deletes readings older than one year and compacts the store. False when the readings
    // could not be deleted, after a report of why; a compaction that fails after the deletion is
    // reported as that, and the result is true.
    bool DeleteOldRecords();

    bool m_storeReady = true;
    // A logout, shutdown or Ctrl+C ends the program as File > Exit does, without asking.
    platform::TerminationSignals m_terminationSignals;
};

// The application object of the run.
Tidemark* App();
