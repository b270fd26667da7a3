#include "app/Tidemark.h"

#include "app/DataFolder.h"
#include "app/MainMenuBar.h"
#include "app/Pictures.h"
#include "app/Version.h"
#include "windows/main/Window1.h"

#include "platform/core/Clock.h"
#include "platform/core/DebugLog.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/SQLiteDatabase.h"
#include "platform/files/IOException.h"
#include "platform/files/TextInputStream.h"
#include "platform/ui/DesktopDateControl.h"
#include "platform/ui/DesktopTextField.h"
#include "platform/ui/MessageBox.h"

#include <QStringList>
#include <algorithm>
#include <limits>
#include <memory>

using platform::DatabaseException;
using platform::FolderItem;
using platform::IOException;
using platform::MessageBox;

namespace {

// SQLite's primary result codes for a store another connection holds, a file that cannot be
// written, and a full disk.
constexpr int sqliteBusy = 5;
constexpr int sqliteLocked = 6;
constexpr int sqliteReadOnly = 8;
constexpr int sqliteFull = 13;

// How long the start waits for another program's lock on the store, as a write would, before it
// gives up: long enough for another program's ordinary read or write to end.
constexpr double storeLockWaitSeconds = 5.0;

// What the start moved out of SQLite's way beside a backup put back, in a sentence that names
// every file and where it went ("A was moved aside as A.replaced; ..."); empty when nothing was.
QString movedAsideText(const QList<platform::SQLiteDatabase::SetAsideFile>& moved) {
    QStringList parts;
    for (const auto& file : moved)
        parts << QStringLiteral("%1 was moved aside as %2").arg(file.From, file.To);
    return parts.join(QStringLiteral("; "));
}

// Why a backup put back could not be taken on as the store, and when to try again.
QString cannotTakeOnBackupText(const QString& store, const DatabaseException& error,
                               const QList<platform::SQLiteDatabase::SetAsideFile>& moved) {
    QString why = error.Message;
    QString once = QStringLiteral("that is put right");
    if (error.ErrorNumber == sqliteBusy || error.ErrorNumber == sqliteLocked) {
        why = QStringLiteral("another program is using it");
        once = QStringLiteral("the other program has closed it");
    } else if (error.ErrorNumber == sqliteFull) {
        why = QStringLiteral("the disk is full");
        once = QStringLiteral("there is space on the disk");
    } else if (error.ErrorNumber == sqliteReadOnly) {
        why = QStringLiteral("it cannot be written");
        once = QStringLiteral("it and its folder can be written");
    }
    const QString changed = moved.isEmpty()
                                ? QStringLiteral("Nothing was changed.")
                                : QStringLiteral("Your readings were not changed; %1.").arg(movedAsideText(moved));
    return QStringLiteral("Error: The reading store %1 can not be used: %2.\n\nIt is a backup put back, which the "
                          "program must first take on as the reading store, and that could not be done. %3 Start the "
                          "program again once %4.\n\nThe program will now end.")
        .arg(store, why, changed, once);
}

// A date part as the data file holds it: leading blanks, an optional sign, then digits up to
// the first character that is not one ("07" is 7, "1960\n" is 1960, "x" is 0).
qint64 leadingInteger(const QString& text) {
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10)
            break; // more digits than a 64-bit number holds: keep what fits
        value = value * 10 + (text.at(i).unicode() - '0');
    }
    return negative ? -value : value;
}

} // namespace

Tidemark::Tidemark() {
    MajorVersion = TidemarkVersion::Major;
    MinorVersion = TidemarkVersion::Minor;
    BugVersion = TidemarkVersion::Bug;
    NonReleaseVersion = TidemarkVersion::NonRelease;
    StageCode = StageCodes::Final;
    LongVersion = QStringLiteral("Valdren Software");
    ShortVersion = QStringLiteral("1.8.0.0");
    PackageInfo = QStringLiteral("Logging tool for finger stick glucose");
    // The logo at each icon size, built into the program.
    SetIcon({QStringLiteral(":/icons/tidemark-16.png"), QStringLiteral(":/icons/tidemark-32.png"),
             QStringLiteral(":/icons/tidemark-48.png"), QStringLiteral(":/icons/tidemark-256.png")});
    SetMenuBar(MainMenuBar());
    installKitPictures();
    Opening = [this] { App_Opening(); };
    // Nobody is there to answer when the desktop or a terminal ends the program: the data file
    // is written and a reading still being typed is given up, as Continue does at close.
    m_terminationSignals.Received = [this](int) { QuitWithoutAsking(); };
}

void Tidemark::App_Opening() {
    if (!ensureStore()) {
        m_storeReady = false;
        Quit();
        return;
    }
    readDataFile();
    if (!DeleteOldRecords())
        MessageBox(QStringLiteral("Error: Deleting records over a year old failed."));
}

bool Tidemark::ensureStore() {
    try {
        const FolderItem store = TidemarkFiles::storeFile();
        const FolderItem folder = TidemarkFiles::dataFolder();
        const FolderItem source = TidemarkFiles::templateStore();
        if (store.Exists()) {
            // A folder where the store belongs holds no readings, and SQLite would only say it
            // cannot open it: name the path, and where a link leads there, the link's target.
            if (store.IsFolder())
                throw IOException(store.IsLink()
                                      ? QStringLiteral("The data file %1 is a link to %2, which is a folder.")
                                            .arg(store.NativePath(), store.LinkTarget().NativePath())
                                      : QStringLiteral("The data file %1 is a folder.").arg(store.NativePath()));
            return storeUsable(store); // never replaced, whatever it holds
        }
        // A store that is a link to a file that is not there is the person's own arrangement
        // (a file kept on another drive): the link stays, and the first store goes where it
        // leads, so the link then works. Where that folder is not there either, nothing is
        // made anywhere.
        FolderItem destination = store;
        if (store.IsLink() && store.isLinkLoop())
            throw IOException(QStringLiteral("The data file %1 is a link that leads round in a loop and never reaches "
                                             "a file.")
                                  .arg(store.NativePath()));
        if (store.IsLink()) {
            const FolderItem target = store.LinkTarget();
            if (target.isNull() || !target.Parent().IsFolder())
                throw IOException(QStringLiteral("The data file %1 is a link to %2, in a folder that is not there.")
                                      .arg(store.NativePath(), target.isNull()
                                                                   ? QStringLiteral("a place it never reaches")
                                                                   : target.NativePath()));
            destination = target;
        }
        // Also a Documents folder that is not there yet; what stands in the folder's place is
        // named.
        if (!folder.IsFolder())
            folder.CreateFolder();
        // An empty template would give an empty store, which every later start would take
        // for a real one.
        if (!source.Exists() || source.IsFolder() || source.Length() == 0)
            throw IOException(QStringLiteral("The template database %1 is missing or empty.").arg(source.NativePath()));
        // The copy goes to a temporary name and is renamed into place, so a failed copy
        // leaves no store behind.
        source.CopyTo(destination);
        return true;
    } catch (const platform::RuntimeException& error) {
        MessageBox(QStringLiteral("Error: The reading store could not be created. ") + error.Message);
        return false;
    }
}

bool Tidemark::storeUsable(const FolderItem& store) {
    QString problem;
    // A backup put back and not yet taken on as the store: until its mark comes off, a journal or
    // log beside it can be told for its own only by what it holds, so the mark comes off before
    // anything else writes, or nothing is written at all.
    const bool backupPutBack = platform::SQLiteDatabase::CarriesUnopenedBackupMark(store);
    QList<platform::SQLiteDatabase::SetAsideFile> setAside;
    try {
        // A backup put back over the store may find the journal or log of the store it replaced
        // beside it, which SQLite would apply to it at the first open: what is not shown to be
        // the backup's own goes aside first.
        setAside = platform::SQLiteDatabase::SetAsideLeftoversOfAReplacedFile(store);
        if (!setAside.isEmpty())
            platform::DebugLog(QStringLiteral("Put back a backup; ") + movedAsideText(setAside));
        platform::SQLiteDatabase db(store);
        db.Timeout = storeLockWaitSeconds;
        db.Connect(); // reads the schema: a file that is no database fails here
        // A disk fault can leave the schema whole and the readings' pages damaged. Only the
        // readings are checked: they are what the program reads and writes. A backup whose
        // journal or log went aside may have been half written by another program: all of it
        // is checked then.
        const auto rows = db.SelectSQL(setAside.isEmpty() ? QStringLiteral("PRAGMA quick_check(Readings)")
                                                          : QStringLiteral("PRAGMA quick_check"));
        const QString verdict = rows->AfterLastRow() ? QString() : rows->ColumnAt(0).StringValue();
        if (verdict == QLatin1String("ok")) {
            try {
                db.ClearBackupMark();
            } catch (const DatabaseException& error) {
                db.Close();
                MessageBox(cannotTakeOnBackupText(store.NativePath(), error, setAside));
                return false;
            }
            db.Close();
            const bool mightBeItsOwn = std::any_of(setAside.cbegin(), setAside.cend(),
                                                   [](const auto& file) { return file.MightBeTheCopysOwn; });
            if (mightBeItsOwn)
                MessageBox(QStringLiteral("The reading store %1 is a backup put back. Beside it were files that do not "
                                          "show whether they were made on this backup or on the store it replaced: "
                                          "%2.\n\nThe backup is used as it was backed up. If another program changed "
                                          "it after it was put back, those changes are in the files moved aside.")
                               .arg(store.NativePath(), movedAsideText(setAside)));
            return true;
        }
        db.Close();
        problem = QStringLiteral("database disk image is malformed (%1)").arg(verdict);
    } catch (const DatabaseException& error) {
        // Another program in the middle of a write: the store itself is sound, and a store of
        // its own can be written once that program is done.
        if (error.ErrorNumber == sqliteBusy || error.ErrorNumber == sqliteLocked) {
            if (!backupPutBack)
                return true;
            MessageBox(cannotTakeOnBackupText(store.NativePath(), error, setAside));
            return false;
        }
        problem = error.Message;
    } catch (const IOException& error) {
        problem = error.Message;
    }
    // The wording of the way back is the Restore Instructions window's.
    const QString moved =
        setAside.isEmpty() ? QString() : QLatin1Char(' ') + movedAsideText(setAside) + QLatin1Char('.');
    MessageBox(QStringLiteral("Error: The reading store %1 can not be used: %2.\n\nThe file is left as it is.%4 If "
                              "you have a backup of your readings, put it back: when the program is not running, copy "
                              "your backed up data file to:\n\n%1\n\n%3\n\nThe program will now end.")
                   .arg(store.NativePath(), problem, TidemarkFiles::leftoversToDeleteText(), moved));
    return false;
}

void Tidemark::readDataFile() {
    const FolderItem file = TidemarkFiles::dataFile();
    if (!file.Exists())
        return;

    QString text;
    std::unique_ptr<platform::TextInputStream> input;
    try {
        input = platform::TextInputStream::Open(file);
        text = input->ReadAll();
    } catch (const IOException& error) {
        MessageBox(QStringLiteral("Error reading file: ") + error.Message);
        text.clear();
    }
    if (input)
        input->Close();

    const QStringList fields = text.split(QLatin1Char('\t'));
    if (fields.size() < 4)
        return;
    myName = fields.at(0);
    myDOB = fields.at(1) + QLatin1Char('/') + fields.at(2) + QLatin1Char('/') + fields.at(3);
    Window1()->txtName->SetText(fields.at(0));
    // Assigned text leaves the insertion point at its end, so a name longer than the field
    // would show only its end.
    Window1()->txtName->SetSelectionStart(0);
    Window1()->dteDOB->SetDay(leadingInteger(fields.at(1)));
    Window1()->dteDOB->SetMonth(leadingInteger(fields.at(2)));
    Window1()->dteDOB->SetYear(leadingInteger(fields.at(3)));
}

bool Tidemark::DeleteOldRecords() {
    try {
        platform::SQLiteDatabase db(TidemarkFiles::storeFile());
        try {
            db.Connect();
        } catch (const DatabaseException&) {
            MessageBox(QStringLiteral("Could not connect to database"));
            return false;
        }

        db.BeginTransaction();
        qint64 deleted = 0;
        if (db.Prepare(QStringLiteral("SELECT COUNT(*) FROM Readings"))->SelectSQL()) {
            // Readings hold the local time they were taken at, so the cut-off is one local year
            // back from the program's clock: a UTC cut-off would delete readings younger than a
            // year west of UTC and keep older ones east of it. The year arithmetic is SQLite's,
            // and the time comes from the clock so tests can fix it.
            const QString now = platform::Clock::Now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            try {
                db.Prepare(QStringLiteral("DELETE FROM Readings WHERE DateTime < datetime(?, '-1 year')"))
                    ->ExecuteSQL({now});
                deleted = db.SelectSQL(QStringLiteral("SELECT changes()"))->ColumnAt(0).IntegerValue();
            } catch (const DatabaseException& error) {
                try {
                    db.RollbackTransaction();
                } catch (const DatabaseException&) {
                    // SQLite may already have ended the transaction itself; nothing is lost.
                }
                MessageBox(QStringLiteral("Error deleting records: ") + error.Message);
                return false;
            }
        }
        db.CommitTransaction();

        try {
            db.ExecuteSQL(QStringLiteral("VACUUM;"));
        } catch (const DatabaseException& error) {
            // The deletion is committed by now: what failed is only the file's shrinking (a
            // damaged page outside the readings, or another program holding the file).
            platform::DebugLog(QStringLiteral("Database vacuum error: ") + error.Message);
            // Said deleted only when some were: most starts find none that old.
            MessageBox(QStringLiteral("Error: Compacting the data file failed: %1.").arg(error.Message) +
                       (deleted > 0 ? QStringLiteral(" The readings over a year old were deleted.") : QString()));
        }
        return true;
    } catch (const DatabaseException& error) {
        MessageBox(QStringLiteral("Database error: ") + error.Message);
        return false;
    } catch (const IOException& error) {
        MessageBox(QStringLiteral("IO error: ") + error.Message);
        return false;
    }
}

Tidemark* App() {
    return dynamic_cast<Tidemark*>(platform::DesktopApplication::instance());
}
