// The program's start-up (runTidemark, as main runs it) over a damaged or unusable home: a
// corrupt store, a store that is a folder or a link to one, a read-only Documents folder, a
// missing resources folder and a full disk. Each must end in a clear message and lose nothing.
// Dialogs are answered by the scripted responder; the program is ended from its File menu once
// its main window has listed the readings.
#include "ScopedMount.h"

#include "app/DataFolder.h"
#include "app/MainMenuBar.h"
#include "app/Startup.h"
#include "binding/commands/QueryRowsListBox.h"
#include "binding/commands/SearchField.h"
#include "windows/main/Window1.h"

#include "platform/database/SQLiteDatabase.h"
#include "platform/ui/DesktopButton.h"
#include "platform/ui/DesktopCustomButton.h"
#include "platform/ui/DesktopMenuItem.h"
#include "platform/ui/DesktopTextField.h"
#include "platform/ui/DesktopWindow.h"
#include "platform/ui/ScriptedDialogResponder.h"
#include "support/TempHome.h"

#include <QAction>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <unistd.h>

using faulttest::ScopedMount;
using platform::ScriptedDialogResponder;

namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray fingerprint(const QString& path) {
    return QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256).toHex();
}

// Lists a folder's entries, hidden ones too, so a stray temporary file shows.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void click(platform::DesktopUIControl* control) {
    QTest::mouseClick(control->widget(), Qt::LeftButton, {}, control->widget()->rect().center());
}

// Every reading, column by column in the order of their keys: the count and a checksum of the
// whole, so two stores compare row for row.
struct StoredReadings {
    qint64 count = -1;
    QByteArray checksum;
    bool operator==(const StoredReadings&) const = default;
};

std::ostream& operator<<(std::ostream& out, const StoredReadings& readings) {
    return out << readings.count << " readings, checksum " << readings.checksum.toStdString();
}

StoredReadings storedReadingsOf(const QString& path) {
    platform::SQLiteDatabase db{platform::FolderItem(path)};
    db.Connect();
    StoredReadings result;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    result.count = 0;
    auto rows = db.SelectSQL(QStringLiteral("SELECT * FROM Readings ORDER BY ID"));
    for (; !rows->AfterLastRow(); rows->MoveToNextRow()) {
        ++result.count;
        for (int i = 0; i < rows->ColumnCount(); ++i)
            hash.addData((rows->ColumnAt(i).StringValue() + QLatin1Char('\x1f')).toUtf8());
        hash.addData("\x1e");
    }
    result.checksum = hash.result().toHex().left(16);
    return result;
}

// The store helper, started and left inside what it does (a write stopped in the middle, a read
// or a lock held) until it is killed (SIGKILL), at the latest when it goes.
class HelperInside {
public:
    explicit HelperInside(const QStringList& arguments) {
        m_helper.start(QStringLiteral(TIDEMARK_STORE_HELPER), arguments);
        if (!m_helper.waitForStarted(10000)) {
            m_inside = ::testing::AssertionFailure() << "the helper did not start";
            return;
        }
        QByteArray output;
        while (!output.contains("inside\n") && m_helper.waitForReadyRead(60000))
            output += m_helper.readAllStandardOutput();
        if (!output.contains("inside\n"))
            m_inside = ::testing::AssertionFailure()
                       << "the helper ended: " << m_helper.readAllStandardError().toStdString();
    }
    ~HelperInside() { kill(); }
    const ::testing::AssertionResult& inside() const { return m_inside; }
    void kill() {
        if (m_helper.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_helper.processId()), SIGKILL);
        m_helper.waitForFinished(10000);
    }

private:
    QProcess m_helper;
    ::testing::AssertionResult m_inside = ::testing::AssertionSuccess();
};

// Starts the store helper and kills it once it says it is inside its write.
::testing::AssertionResult killedInside(const QStringList& arguments) {
    HelperInside helper(arguments);
    return helper.inside();
}

struct StartupResult {
    int exitCode = -1;
    bool windowOpened = false;
    QStringList messages;
};

class StartupFaults : public ::testing::Test {
protected:
    testsupport::TempHome home;
    ScriptedDialogResponder responder;
    platform::ScopedResponder scope{responder};

    StartupFaults() { TidemarkFiles::setResourcesFolderForTesting(platform::FolderItem(testsupport::resourcesDir())); }
    ~StartupFaults() override { TidemarkFiles::setResourcesFolderForTesting({}); }

    // Runs the start-up. Once the main window is up and its connection's first search has run
    // (the search field then shows its hint), the program is ended from the File menu; a busy
    // machine only makes that take longer. A window whose first search never runs fails the test
    // (after a minute, so the run ends). A start-up that ends before its event loop runs never
    // sees the timer.
    StartupResult runStartup(const std::function<void(class Window1*)>& beforeQuit = {}) {
        StartupResult result;
        QElapsedTimer clock;
        clock.start();
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            class Window1* main = nullptr;
            for (platform::DesktopWindow* window : platform::DesktopWindow::openWindows())
                if (auto* found = dynamic_cast<class Window1*>(window))
                    main = found;
            if (!main)
                return;
            if (main->SearchReadings->Hint().isEmpty()) {
                if (clock.elapsed() < 60000)
                    return;
                ADD_FAILURE() << "the main window's first search did not run within a minute";
            }
            result.windowOpened = true;
            poll.stop();
            if (beforeQuit)
                beforeQuit(main);
            MainMenuBar()->Child(QStringLiteral("FileMenu"))->Child(QStringLiteral("FileQuit"))->action()->trigger();
        });
        poll.start();
        result.exitCode = runTidemark();
        poll.stop();
        // Calls the run left behind (a second quit, the closed window's deletion) go now,
        // while no application object is there to take them, not into the next test's run.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        result.messages = responder.messageBoxTexts();
        return result;
    }

    // A store made from the template holding the given readings ("yyyy-MM-dd HH:mm:ss", value).
    void makeStore(const QList<QPair<QString, int>>& readings) {
        ASSERT_TRUE(testsupport::copyTemplateStore(home));
        platform::SQLiteDatabase db{platform::FolderItem(home.storePath())};
        db.Connect();
        db.BeginTransaction();
        for (const auto& [dateTime, value] : readings)
            db.ExecuteSQL(QStringLiteral("INSERT INTO Readings (DateTime, Reading, Meal, Medication) VALUES (?, ?, "
                                         "'Before', 'Metformin 500 mg, taken with a glass of water')"),
                          {dateTime, value});
        db.CommitTransaction();
    }

    // A fresh store of 500 readings, backed up by Backup Data's copy to `backup`: what it holds.
    StoredReadings freshStoreBackedUpTo(const QString& backup) {
        QDir(home.dataFolder()).removeRecursively();
        responder.clear();
        makeStore(recentReadings(500));
        {
            platform::SQLiteDatabase store{platform::FolderItem(home.storePath())};
            store.Connect();
            store.BackupTo(platform::FolderItem(backup));
        }
        return storedReadingsOf(backup);
    }

    QList<QPair<QString, int>> recentReadings(int count) {
        QList<QPair<QString, int>> readings;
        const QDateTime start = QDateTime::currentDateTime().addDays(-20);
        for (int i = 0; i < count; ++i)
            readings.append({start.addSecs(i * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), 80 + i % 150});
        return readings;
    }

    QString storeIntegrity() {
        platform::SQLiteDatabase db{platform::FolderItem(home.storePath())};
        db.Connect();
        auto rows = db.SelectSQL(QStringLiteral("PRAGMA integrity_check"));
        return rows->AfterLastRow() ? QString() : rows->ColumnAt(0).StringValue();
    }

    int storedReadings() {
        platform::SQLiteDatabase db{platform::FolderItem(home.storePath())};
        db.Connect();
        return int(db.SelectSQL(QStringLiteral("SELECT COUNT(*) FROM Readings"))->ColumnAt(0).IntegerValue());
    }

    // A backup put back, and a first start that something keeps from taking it on as the store
    // (`obstruct` sets that up; what it returns, null when it could not, is dropped once the start
    // has ended): the start ends at once, says why (`cause`) and writes nothing in the store. With
    // `replacedJournal`, the store the backup replaced left a journal, which that start moves aside
    // and names. Then a write of another program to the store, killed inside its transaction: the
    // next start gives back exactly what was committed.
    void firstStartObstructedThenAWriteKilled(const std::function<std::shared_ptr<void>()>& obstruct,
                                              const QString& cause, bool replacedJournal = false) {
        const QString backup = home.path() + QStringLiteral("/Tidemark-backup.sqlite");
        const StoredReadings backedUp = freshStoreBackedUpTo(backup);
        if (replacedJournal) {
            ASSERT_TRUE(killedInside({QStringLiteral("journal"), home.storePath(), QStringLiteral("100")}));
        }
        writeFile(home.storePath(), readFile(backup));
        const QByteArray putBack = fingerprint(home.storePath());

        StartupResult first;
        {
            const std::shared_ptr<void> obstruction = obstruct();
            if (!obstruction)
                return;
            first = runStartup();
        }
        EXPECT_NE(first.exitCode, 0);
        EXPECT_FALSE(first.windowOpened);
        EXPECT_EQ(first.messages.size(), 1) << shown(first);
        const QString said = first.messages.value(0);
        EXPECT_TRUE(said.startsWith(
            QStringLiteral("Error: The reading store %1 can not be used: %2.").arg(home.storePath(), cause)))
            << shown(first);
        const QString journal = home.storePath() + QStringLiteral("-journal");
        EXPECT_TRUE(said.contains(replacedJournal ? QStringLiteral("Your readings were not changed; %1 was moved aside "
                                                                   "as %1.replaced. Start the program again")
                                                        .arg(journal)
                                                  : QStringLiteral("Nothing was changed. Start the program again")))
            << shown(first);
        EXPECT_EQ(fingerprint(home.storePath()), putBack);
        const QStringList left = replacedJournal ? QStringList{QStringLiteral("Tidemark.sqlite"),
                                                               QStringLiteral("Tidemark.sqlite-journal.replaced")}
                                                 : QStringList{QStringLiteral("Tidemark.sqlite")};
        EXPECT_EQ(entries(home.dataFolder()), left);

        ASSERT_TRUE(killedInside({QStringLiteral("journal"), home.storePath(), QStringLiteral("100")}));
        ASSERT_TRUE(entries(home.dataFolder()).contains(QStringLiteral("Tidemark.sqlite-journal")));
        responder.clear();
        expectTheNextStartGivesBack(backedUp, left.mid(1));
    }

    // The next start opens the window on exactly the readings committed, says nothing, and leaves
    // the store whole with only the data file beside it, and what an earlier start set aside.
    void expectTheNextStartGivesBack(const StoredReadings& committed, const QStringList& setAside = {}) {
        int listed = -1;
        const StartupResult result =
            runStartup([&](class Window1* window) { listed = window->SearchResults->RowCount(); });
        EXPECT_TRUE(result.messages.isEmpty()) << shown(result);
        EXPECT_EQ(listed, committed.count);
        EXPECT_EQ(storedReadingsOf(home.storePath()), committed);
        EXPECT_EQ(storeIntegrity(), QStringLiteral("ok"));
        const QStringList expected =
            QStringList{QStringLiteral("Tidemark.dta"), QStringLiteral("Tidemark.sqlite")} + setAside;
        EXPECT_EQ(entries(home.dataFolder()).join(' ').toStdString(), expected.join(' ').toStdString());
    }

    // The one message of a start that moved a journal aside that might have been the backup's
    // own: it names the journal and where it went.
    ::testing::AssertionResult saidTheJournalWasMovedAside(const StartupResult& result) {
        const QString journal = home.storePath() + QStringLiteral("-journal");
        if (result.messages.size() != 1 ||
            !result.messages.first().startsWith(
                QStringLiteral("The reading store %1 is a backup put back.").arg(home.storePath())) ||
            !result.messages.first().contains(QStringLiteral("%1 was moved aside as %1.replaced").arg(journal)))
            return ::testing::AssertionFailure() << "messages: " << shown(result);
        return ::testing::AssertionSuccess();
    }

    static std::string shown(const StartupResult& result) {
        return result.messages.join(QStringLiteral(" | ")).toStdString();
    }

    // The start ended before any window, with the one message that the store could not be
    // made, and that message names `named`.
    static ::testing::AssertionResult endedWithoutAStore(const StartupResult& result, const QString& named) {
        if (result.exitCode == 0 || result.windowOpened)
            return ::testing::AssertionFailure() << "the start went on: " << shown(result);
        if (result.messages.size() != 1 ||
            !result.messages.first().startsWith(QStringLiteral("Error: The reading store could not be created.")) ||
            !result.messages.first().contains(named))
            return ::testing::AssertionFailure() << "messages: " << shown(result);
        return ::testing::AssertionSuccess();
    }
};

} // namespace

TEST_F(StartupFaults, CorruptStoreEndsWithOneMessageAndIsLeftAsItWas) {
    // A store that is no database, or whose pages a disk fault damaged, cannot keep what the
    // window would save: one message says what is wrong, where the store is and how a backup is
    // put back, and the program ends before any window.
    struct Case {
        const char* name;
        std::function<QByteArray(QByteArray)> damage;
        const char* expected; // a message that names the problem
    };
    const Case cases[] = {
        {"damaged pages",
         [](QByteArray bytes) {
             for (qsizetype i = 3 * 4096; i < 5 * 4096 && i < bytes.size(); ++i)
                 bytes[i] = char(0xA5);
             return bytes;
         },
         "malformed"},
        {"no database at all", [](const QByteArray& bytes) { return QByteArray(bytes.size(), 'x'); },
         "file is not a database"},
        {"a PDF saved over it", [](const QByteArray&) { return QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n"); },
         "file is not a database"},
        {"cut short", [](const QByteArray& bytes) { return bytes.left(4096 + 100); }, "malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(home.dataFolder()).removeRecursively();
        responder.clear();
        makeStore(recentReadings(300));
        writeFile(home.storePath(), c.damage(readFile(home.storePath())));
        const QByteArray before = fingerprint(home.storePath());

        const StartupResult result = runStartup();

        EXPECT_NE(result.exitCode, 0);
        EXPECT_FALSE(result.windowOpened);
        ASSERT_EQ(result.messages.size(), 1) << shown(result);
        const QString& message = result.messages.first();
        EXPECT_TRUE(message.contains(QLatin1String(c.expected))) << shown(result);
        EXPECT_TRUE(message.contains(home.storePath())) << shown(result);
        EXPECT_TRUE(message.contains(QStringLiteral("copy your backed up data file to:"))) << shown(result);
        EXPECT_TRUE(message.contains(QStringLiteral("The program will now end."))) << shown(result);
        // Neither replaced by the template nor "repaired" into something else.
        EXPECT_EQ(fingerprint(home.storePath()), before);
        EXPECT_EQ(entries(home.dataFolder()), QStringList{QStringLiteral("Tidemark.sqlite")});
    }
}

// A backup put back by the Restore Instructions over a store that another program left in the
// middle of a write (its rollback journal beside it) or in write-ahead logging (its log and
// index beside it): SQLite would apply those to the backup. The start gives back the backup,
// every reading as it was backed up, and keeps the replaced store's files under other names. A
// journal that holds no image of the header shows nothing of where it was made: the start says
// it moved it aside. A backup is a copy of the store page for page, so a store changed in place
// has as many pages as the backup, and so says its journal.
TEST_F(StartupFaults, ABackupPutBackAsTheInstructionsSayIsExactlyTheBackup) {
    struct Case {
        const char* name;
        bool changedInPlace;                    // the store's readings changed after the backup, rather than added to
        QStringList helper;                     // what the killed program was doing, and how many readings it added
        QStringList left;                       // what it left beside the store
        bool backupInWriteAheadLogging = false; // the backup switched to that mode before it was put back
        bool unproven = false;                  // the journal holds no image of the header
    };
    const Case cases[] = {
        {"a write killed inside its transaction", false, {"journal", "400"}, {"Tidemark.sqlite-journal"}},
        {"a write killed as its cache overflowed, after it had added pages",
         false,
         {"spill", "400"},
         {"Tidemark.sqlite-journal"}},
        {"a write killed as its cache overflowed, its journal holding no page 1, after changes in place that left "
         "the store as many pages as the backup",
         true,
         {"spill"},
         {"Tidemark.sqlite-journal"},
         false,
         true},
        {"a log with readings never copied into the store",
         false,
         {"wal", "2000"},
         {"Tidemark.sqlite-shm", "Tidemark.sqlite-wal"}},
        {"a log that deletes and changes readings",
         false,
         {"wal-change", "50"},
         {"Tidemark.sqlite-shm", "Tidemark.sqlite-wal"}},
        {"a log beside a backup switched to write-ahead logging",
         false,
         {"wal", "2000"},
         {"Tidemark.sqlite-shm", "Tidemark.sqlite-wal"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString backup = home.path() + QStringLiteral("/Tidemark-backup.sqlite");
        const StoredReadings backedUp = freshStoreBackedUpTo(backup);
        if (c.backupInWriteAheadLogging) {
            platform::SQLiteDatabase switched{platform::FolderItem(backup)};
            switched.WriteAheadLogging = true;
            switched.Connect();
        }
        {
            platform::SQLiteDatabase store{platform::FolderItem(home.storePath())};
            store.Connect();
            if (c.changedInPlace)
                store.ExecuteSQL(QStringLiteral("UPDATE Readings SET Medication = upper(Medication)"));
            else
                for (int i = 0; i < 30; ++i)
                    store.ExecuteSQL(QStringLiteral("INSERT INTO Readings (DateTime, Reading, Meal) VALUES "
                                                    "(datetime('now', 'localtime', '-%1 hours'), 222, 'After')")
                                         .arg(i));
        }
        ASSERT_TRUE(killedInside(QStringList{c.helper.first(), home.storePath()} + c.helper.mid(1)));
        QStringList expectedLeft = QStringList{QStringLiteral("Tidemark.sqlite")} + c.left;
        ASSERT_EQ(entries(home.dataFolder()), expectedLeft);
        // As the instructions say: the backup copied over the store.
        writeFile(home.storePath(), readFile(backup));

        int listed = -1;
        const StartupResult result =
            runStartup([&](class Window1* window) { listed = window->SearchResults->RowCount(); });

        EXPECT_EQ(result.exitCode, 0);
        if (c.unproven) {
            EXPECT_TRUE(saidTheJournalWasMovedAside(result));
        } else {
            EXPECT_TRUE(result.messages.isEmpty()) << shown(result);
        }
        EXPECT_EQ(listed, backedUp.count);
        EXPECT_EQ(storedReadingsOf(home.storePath()), backedUp);
        EXPECT_EQ(storeIntegrity(), QStringLiteral("ok"));
        // Opened as the store now: a journal beside it from here on is its own.
        platform::SQLiteDatabase restored{platform::FolderItem(home.storePath())};
        restored.Connect();
        EXPECT_EQ(restored.SelectSQL(QStringLiteral("PRAGMA application_id"))->ColumnAt(0).IntegerValue(), 0);
        EXPECT_EQ(restored.SelectSQL(QStringLiteral("PRAGMA user_version"))->ColumnAt(0).IntegerValue(), 0);
        restored.Close();
        // The data file the quit wrote, the store, and the replaced store's files set aside.
        QStringList setAside{QStringLiteral("Tidemark.dta"), QStringLiteral("Tidemark.sqlite")};
        for (const QString& left : c.left)
            setAside << left + QStringLiteral(".replaced");
        EXPECT_EQ(entries(home.dataFolder()).join(' ').toStdString(), setAside.join(' ').toStdString());
    }
}

// Two backups of one store, the second made after a change: a journal left on the first after it
// was put back (its mark's removal cut short before or after the header was written, or another
// program's write killed in its commit) is not the second's, though both are copies of one store
// with as many pages and the same change counter. The second put back over it comes back exact.
TEST_F(StartupFaults, AJournalLeftOnOneBackupIsNotAppliedToAnotherPutBackOverIt) {
    const char* const steps[] = {"unmark-write", "unmark-sync", "journal"};
    for (const char* step : steps) {
        SCOPED_TRACE(step);
        const QString first = home.path() + QStringLiteral("/first-backup.sqlite");
        freshStoreBackedUpTo(first);
        const QString second = home.path() + QStringLiteral("/second-backup.sqlite");
        {
            platform::SQLiteDatabase store{platform::FolderItem(home.storePath())};
            store.Connect();
            store.ExecuteSQL(QStringLiteral("UPDATE Readings SET Reading = 111 WHERE ID = 1"));
            store.BackupTo(platform::FolderItem(second));
        }
        const StoredReadings backedUp = storedReadingsOf(second);
        writeFile(home.storePath(), readFile(first));
        ASSERT_TRUE(killedInside({QString::fromLatin1(step), home.storePath(), QStringLiteral("100")}));
        ASSERT_EQ(entries(home.dataFolder()).join(' ').toStdString(), "Tidemark.sqlite Tidemark.sqlite-journal");
        writeFile(home.storePath(), readFile(second));

        expectTheNextStartGivesBack(backedUp, {QStringLiteral("Tidemark.sqlite-journal.replaced")});
    }
}

// Another program compacted a backup put back into pages of another size before the program's
// first start, and was killed at some point of writing it back, once the header had its new page
// size too: its journal holds the copy's header in the old page size and is the copy's own.
// SQLite rolls it back to exactly what was committed, the readings that program added included.
TEST_F(StartupFaults, ABackupPutBackAndCompactedIntoAnotherPageSizeIsRolledBackWhole) {
    const int writes[] = {1, 2, 6};
    bool headerWritten = false;
    for (int before : writes) {
        SCOPED_TRACE(before);
        const QString backup = home.path() + QStringLiteral("/Tidemark-backup.sqlite");
        freshStoreBackedUpTo(backup);
        writeFile(home.storePath(), readFile(backup));
        {
            platform::SQLiteDatabase store{platform::FolderItem(home.storePath())};
            store.Connect();
            store.BeginTransaction();
            for (int i = 0; i < 50; ++i)
                store.ExecuteSQL(QStringLiteral("INSERT INTO Readings (DateTime, Reading, Meal) VALUES "
                                                "(datetime('now', 'localtime', '-%1 minutes'), 177, 'After')")
                                     .arg(i));
            store.CommitTransaction();
        }
        const StoredReadings committed = storedReadingsOf(home.storePath());
        ASSERT_TRUE(killedInside({QStringLiteral("page-size"), home.storePath(), QString::number(before)}));
        ASSERT_EQ(entries(home.dataFolder()).join(' ').toStdString(), "Tidemark.sqlite Tidemark.sqlite-journal");
        headerWritten = headerWritten || readFile(home.storePath()).mid(16, 2) == QByteArray::fromHex("2000");

        expectTheNextStartGivesBack(committed);
    }
    EXPECT_TRUE(headerWritten) << "no kill came after the header's new page size was written";
}

// The start's first write takes the mark off a backup put back, and a crash may cut it short:
// before the header is written, the journal beside the marked backup holds the very header it
// has; once the header is written, the unmarked store's journal is its own. Either way the
// journal is the file's own, SQLite rolls it back to the marked header, and the next start gives
// the backup.
TEST_F(StartupFaults, TakingABackupsMarkOffCutShortStillGivesBackTheBackup) {
    struct Case {
        const char* step;
        bool markedWhenKilled;
    };
    const Case cases[] = {{"unmark-write", true}, {"unmark-sync", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const QString backup = home.path() + QStringLiteral("/Tidemark-backup.sqlite");
        const StoredReadings backedUp = freshStoreBackedUpTo(backup);
        writeFile(home.storePath(), readFile(backup));
        ASSERT_TRUE(killedInside({QString::fromLatin1(c.step), home.storePath()}));
        ASSERT_EQ(entries(home.dataFolder()).join(' ').toStdString(), "Tidemark.sqlite Tidemark.sqlite-journal");
        const QByteArray header = readFile(home.storePath()).mid(68, 4);
        ASSERT_EQ(header == QByteArray("TMBK"), c.markedWhenKilled) << header.toHex().toStdString();

        expectTheNextStartGivesBack(backedUp);
        EXPECT_EQ(readFile(home.storePath()).mid(68, 4), QByteArray(4, '\0'));
    }
}

// Another program holding the store at the first start after a put-back, with a read it does not
// end or with the lock of a write (which the start's check of the store meets first): the mark
// cannot come off, and until it does, a journal beside the store could be taken for the replaced
// store's. So that start writes nothing, and a crash in a later write is rolled back as any.
TEST_F(StartupFaults, ABackupPutBackThatCannotBeTakenOnIsLeftAsItIsAndAWriteKilledLaterIsRolledBack) {
    struct Case {
        const char* held; // what the other program holds, as the helper's mode
    };
    const Case cases[] = {{"read"}, {"lock"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        firstStartObstructedThenAWriteKilled(
            [&]() -> std::shared_ptr<void> {
                auto helper =
                    std::make_shared<HelperInside>(QStringList{QString::fromLatin1(c.held), home.storePath()});
                EXPECT_TRUE(helper->inside());
                return helper->inside() ? helper : nullptr;
            },
            QStringLiteral("another program is using it"));
    }
}

// A backup put back that cannot be written, over the journal of the store it replaced: the first
// start moved that journal aside before the write that takes the mark off failed, and says so,
// rather than that nothing was changed. Root writes through file modes: as root, the full disk
// below stands in for this.
TEST_F(StartupFaults, ABackupPutBackThatCannotBeWrittenSaysWhatItMovedAside) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes a read-only file; FullDiskTest.ABackupPutBackOntoAFullDiskSaysWhatItMovedAside "
                        "tries this as root";
    firstStartObstructedThenAWriteKilled(
        [&]() -> std::shared_ptr<void> {
            const QString store = home.storePath();
            const QFile::Permissions writable = QFileInfo(store).permissions();
            if (!QFile::setPermissions(store, QFile::ReadOwner | QFile::ReadGroup))
                return nullptr;
            return std::shared_ptr<void>(static_cast<void*>(this),
                                         [store, writable](void*) { QFile::setPermissions(store, writable); });
        },
        QStringLiteral("it cannot be written"), true);
}

// A backup put back, its mark left on (as a start that could not take it off left it before it
// ended at start-up), and then the store switched to write-ahead logging and readings committed
// to the log before the program was killed. Readings enough to make the file grow put its header,
// which changes with the file's size, in the log: the log is shown to be the store's own, and the
// next start keeps them. Two readings leave the header out, and the log shows nothing of where it
// was made: it goes aside with its index, and the start says so.
TEST_F(StartupFaults, ABackupPutBackAndSwitchedToWriteAheadLoggingKeepsItsLogWhereItShowsItsOwn) {
    struct Case {
        int added;
        bool shown; // the log holds the copy's header
    };
    const Case cases[] = {{2000, true}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        const QString backup = home.path() + QStringLiteral("/Tidemark-backup.sqlite");
        const StoredReadings backedUp = freshStoreBackedUpTo(backup);
        writeFile(home.storePath(), readFile(backup));
        ASSERT_TRUE(killedInside({QStringLiteral("wal"), home.storePath(), QString::number(c.added)}));
        ASSERT_EQ(entries(home.dataFolder()).join(' ').toStdString(),
                  "Tidemark.sqlite Tidemark.sqlite-shm Tidemark.sqlite-wal");
        // What was committed, as SQLite reads it from a copy of the three files.
        const QString copy = home.path() + QStringLiteral("/copy");
        QDir(copy).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(copy));
        for (const QString& name : entries(home.dataFolder()))
            writeFile(copy + QLatin1Char('/') + name, readFile(home.dataFolder() + QLatin1Char('/') + name));
        const StoredReadings committed = storedReadingsOf(copy + QStringLiteral("/Tidemark.sqlite"));
        ASSERT_EQ(committed.count, backedUp.count + c.added);

        int listed = -1;
        const StartupResult result =
            runStartup([&](class Window1* window) { listed = window->SearchResults->RowCount(); });

        const StoredReadings kept = c.shown ? committed : backedUp;
        EXPECT_EQ(listed, kept.count);
        EXPECT_EQ(storedReadingsOf(home.storePath()), kept);
        EXPECT_EQ(storeIntegrity(), QStringLiteral("ok"));
        const QString log = home.storePath() + QStringLiteral("-wal");
        const QString index = home.storePath() + QStringLiteral("-shm");
        if (c.shown) {
            EXPECT_TRUE(result.messages.isEmpty()) << shown(result);
            EXPECT_EQ(entries(home.dataFolder()).join(' ').toStdString(), "Tidemark.dta Tidemark.sqlite");
        } else {
            ASSERT_EQ(result.messages.size(), 1) << shown(result);
            EXPECT_TRUE(result.messages.first().contains(
                QStringLiteral("%1 was moved aside as %1.replaced; %2 was moved aside as %2.replaced").arg(log, index)))
                << shown(result);
            EXPECT_EQ(entries(home.dataFolder()).join(' ').toStdString(),
                      "Tidemark.dta Tidemark.sqlite Tidemark.sqlite-shm.replaced Tidemark.sqlite-wal.replaced");
        }
    }
}

// A backup put back whose mark stayed on (as a start that could not take it off left it before it
// ended at start-up), and a write to it killed on its way into the file: the start-up's compaction
// after its deletion (a power cut while it writes the compacted pages back), or another program's
// commit. Its journal holds the copy's own header, and the next start rolls it back to exactly
// what was committed. A change of every reading whose pages overflowed the cache long before its
// commit leaves a journal without the header, which shows nothing of where it was made, and so
// does any journal beside a backup made before backups had tags: it is moved aside, and the start
// says so; the store left is whole.
TEST_F(StartupFaults, AWriteKilledOnABackupPutBackWhoseMarkStayedIsRolledBackAtTheNextStart) {
    struct Case {
        const char* name;
        const char* helper;
        bool unproven;
        bool untagged = false; // a backup made before backups had tags
    };
    const Case cases[] = {{"the start-up's compaction", "vacuum", false},
                          {"a commit", "journal", false},
                          {"a write that overflowed its cache", "spill", true},
                          {"a commit on a backup without a tag", "journal", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString backup = home.path() + QStringLiteral("/Tidemark-backup.sqlite");
        freshStoreBackedUpTo(backup);
        writeFile(home.storePath(), readFile(backup));
        {
            // Every other reading deleted, so the compaction moves rows to other pages.
            platform::SQLiteDatabase store{platform::FolderItem(home.storePath())};
            store.Connect();
            store.ExecuteSQL(QStringLiteral("DELETE FROM Readings WHERE ID % 2 = 0"));
            if (c.untagged)
                store.ExecuteSQL(QStringLiteral("PRAGMA user_version = 0"));
        }
        const StoredReadings committed = storedReadingsOf(home.storePath());
        const QByteArray before = fingerprint(home.storePath());
        ASSERT_TRUE(killedInside({QString::fromLatin1(c.helper), home.storePath()}));
        ASSERT_EQ(entries(home.dataFolder()).join(' ').toStdString(), "Tidemark.sqlite Tidemark.sqlite-journal");
        ASSERT_NE(fingerprint(home.storePath()), before) << "the killed write did not reach the store";

        if (!c.unproven) {
            expectTheNextStartGivesBack(committed);
            continue;
        }
        int listed = -1;
        const StartupResult result =
            runStartup([&](class Window1* window) { listed = window->SearchResults->RowCount(); });
        EXPECT_TRUE(saidTheJournalWasMovedAside(result));
        EXPECT_EQ(listed, storedReadings());
        EXPECT_EQ(storeIntegrity(), QStringLiteral("ok"));
        EXPECT_EQ(entries(home.dataFolder()).join(' ').toStdString(),
                  "Tidemark.dta Tidemark.sqlite Tidemark.sqlite-journal.replaced");
    }
}

// A write of the store's own killed inside its transaction, with no backup put back: SQLite
// rolls its journal back at the next start, which shows the readings committed before it.
TEST_F(StartupFaults, AWriteKilledInsideItsTransactionIsRolledBackAtTheNextStart) {
    makeStore(recentReadings(500));
    const StoredReadings committed = storedReadingsOf(home.storePath());
    const QByteArray before = fingerprint(home.storePath());
    ASSERT_TRUE(killedInside({QStringLiteral("journal"), home.storePath(), QStringLiteral("400")}));
    ASSERT_EQ(entries(home.dataFolder()), (QStringList{"Tidemark.sqlite", "Tidemark.sqlite-journal"}));
    ASSERT_NE(fingerprint(home.storePath()), before) << "the killed write reached the store itself";

    expectTheNextStartGivesBack(committed);
}

TEST_F(StartupFaults, StoreThatIsAFolderOrLinksToOneEndsWithOneMessageAndIsLeftAlone) {
    // A folder holds no readings: SQLite can only say it cannot open it, and the window that
    // followed could list and add nothing. The start names the path (and where a link leads)
    // and ends, touching neither the link nor the folder.
    const QString elsewhere = home.path() + QStringLiteral("/other-drive/Readings");
    struct Case {
        const char* name;
        QString folder;    // the folder that stands where the store belongs
        bool throughALink; // the store path is a link to it
        QString named;     // the message's account of the path
    };
    const Case cases[] = {
        {"a folder", home.storePath(), false, QStringLiteral("The data file %1 is a folder.").arg(home.storePath())},
        {"a link to a folder", elsewhere, true,
         QStringLiteral("The data file %1 is a link to %2, which is a folder.").arg(home.storePath(), elsewhere)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(home.dataFolder()).removeRecursively();
        QDir(home.path() + QStringLiteral("/other-drive")).removeRecursively();
        responder.clear();
        ASSERT_TRUE(QDir().mkpath(c.folder));
        ASSERT_TRUE(QDir().mkpath(home.dataFolder()));
        writeFile(c.folder + QStringLiteral("/notes.txt"), "kept");
        if (c.throughALink) {
            ASSERT_TRUE(QFile::link(c.folder, home.storePath()));
        }

        const StartupResult result = runStartup();

        ASSERT_TRUE(endedWithoutAStore(result, c.named));
        EXPECT_EQ(QFileInfo(home.storePath()).isSymLink(), c.throughALink);
        EXPECT_EQ(entries(c.folder), QStringList{QStringLiteral("notes.txt")});
        EXPECT_EQ(readFile(c.folder + QStringLiteral("/notes.txt")), QByteArray("kept"));
        EXPECT_EQ(entries(home.dataFolder()), QStringList{QStringLiteral("Tidemark.sqlite")});
    }
}

// The folder and everything in it read-only. Another user takes away the write bits of every
// folder and file below it, as read-only folder and files are met on a real machine; root
// writes through file modes, so it needs a read-only mount instead.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) {
        if (geteuid() == 0) {
            m_mount = ScopedMount::readOnly(path, &m_why);
            m_ok = m_mount != nullptr;
            return;
        }
        m_ok = true;
        QStringList paths{path};
        QDirIterator below(path, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (below.hasNext())
            paths.append(below.next());
        // Deepest first, so a folder is still writable while its entries change.
        for (auto it = paths.crbegin(); it != paths.crend() && m_ok; ++it) {
            const QFileInfo info(*it);
            const QFile::Permissions readOnly =
                info.isDir() ? QFile::ReadOwner | QFile::ExeOwner : QFile::Permissions(QFile::ReadOwner);
            m_changed.append({*it, info.permissions()});
            m_ok = QFile::setPermissions(*it, readOnly);
        }
        if (!m_ok)
            m_why = QStringLiteral("cannot change the permissions of %1").arg(m_changed.last().first);
    }
    ~ReadOnlyFolder() {
        // Outermost first, so each folder is writable again before its entries are.
        for (auto it = m_changed.crbegin(); it != m_changed.crend(); ++it)
            QFile::setPermissions(it->first, it->second);
    }
    bool ok() const { return m_ok; }
    std::string why() const { return m_why.toStdString(); }

private:
    QString m_why;
    bool m_ok = false;
    std::unique_ptr<ScopedMount> m_mount;
    QList<QPair<QString, QFile::Permissions>> m_changed;
};

TEST_F(StartupFaults, ReadOnlyDocumentsOnAFirstStartEndsWithAMessageAndMakesNothing) {
    ASSERT_TRUE(QDir().mkpath(home.documents()));
    ReadOnlyFolder readOnly(home.documents());
    if (!readOnly.ok())
        GTEST_SKIP() << "the Documents folder cannot be made read-only here: " << readOnly.why();

    const StartupResult result = runStartup();

    ASSERT_TRUE(endedWithoutAStore(result, home.dataFolder()));
    EXPECT_TRUE(entries(home.documents()).isEmpty());
}

TEST_F(StartupFaults, ReadOnlyDocumentsWithAStoreShowsTheReadingsAndChangesNoFile) {
    makeStore(recentReadings(3));
    writeFile(home.dataFolder() + QStringLiteral("/Tidemark.dta"), "Ann\t7\t3\t1960");
    const QByteArray store = fingerprint(home.storePath());
    ReadOnlyFolder readOnly(home.documents());
    if (!readOnly.ok())
        GTEST_SKIP() << "the Documents folder cannot be made read-only here: " << readOnly.why();

    int listed = -1;
    const StartupResult result = runStartup([&](class Window1* window) {
        listed = window->SearchResults->RowCount();
        window->txtName->SetText(QStringLiteral("Bea"));
    });

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(result.messages,
              QStringList({QStringLiteral("Error deleting records: attempt to write a readonly database"),
                           QStringLiteral("Error: Deleting records over a year old failed."),
                           QStringLiteral("Error writing file: Cannot write %1/Tidemark.dta: Existing file %1/"
                                          "Tidemark.dta is not writable")
                               .arg(home.dataFolder())}))
        << shown(result);
    EXPECT_EQ(fingerprint(home.storePath()), store);
    EXPECT_EQ(readFile(home.dataFolder() + QStringLiteral("/Tidemark.dta")), QByteArray("Ann\t7\t3\t1960"));
}

TEST_F(StartupFaults, StoreLinkToAMissingFileGetsTheTemplateAtItsTarget) {
    // The store is a link to a file that is not there, in a folder that is: the first-start
    // copy goes to the link's target, and the link stays and leads to it.
    ASSERT_TRUE(QDir().mkpath(home.dataFolder()));
    const QString drive = home.path() + QStringLiteral("/other-drive");
    ASSERT_TRUE(QDir().mkpath(drive));
    const QString target = drive + QStringLiteral("/Readings.sqlite");
    ASSERT_TRUE(QFile::link(target, home.storePath()));

    int listed = -1;
    const StartupResult result = runStartup([&](class Window1* window) { listed = window->SearchResults->RowCount(); });

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.windowOpened);
    EXPECT_EQ(listed, 0);
    EXPECT_TRUE(result.messages.isEmpty()) << shown(result);
    EXPECT_TRUE(QFileInfo(home.storePath()).isSymLink());
    EXPECT_EQ(QFileInfo(home.storePath()).symLinkTarget(), target);
    // The store the program worked on is the one at the target, reached through the link.
    EXPECT_TRUE(QFileInfo(target).isFile());
    EXPECT_EQ(storeIntegrity(), QStringLiteral("ok"));
    EXPECT_EQ(storedReadings(), 0);
}

TEST_F(StartupFaults, StoreLinkIntoAMissingFolderEndsWithAMessageAndMakesNothing) {
    // The link leads into a folder that is not there (a drive not plugged in): the start names
    // the path and ends, and neither the link nor the place it leads to is touched.
    ASSERT_TRUE(QDir().mkpath(home.dataFolder()));
    const QString target = home.path() + QStringLiteral("/unplugged/Tidemark.sqlite");
    ASSERT_TRUE(QFile::link(target, home.storePath()));

    const StartupResult result = runStartup();

    ASSERT_TRUE(endedWithoutAStore(result, home.storePath()));
    EXPECT_TRUE(result.messages.first().contains(target)) << shown(result);
    EXPECT_TRUE(QFileInfo(home.storePath()).isSymLink());
    EXPECT_EQ(QFileInfo(home.storePath()).symLinkTarget(), target);
    EXPECT_EQ(entries(home.dataFolder()), QStringList{QStringLiteral("Tidemark.sqlite")});
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/unplugged")));
}

TEST_F(StartupFaults, AFileOrALinkLoopInThePlaceOfTheStoreOrItsFolderIsNamedAsSuch) {
    // What stands in the way is said as it is: a file where the folder must be, a link that
    // leads round in a loop. Nothing is made, and what stood there is left as it was.
    const QString store = home.storePath(), folder = home.dataFolder();
    const QString other = folder + QStringLiteral("/Other.sqlite");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString message; // after "Error: The reading store could not be created. "
    };
    const Case cases[] = {
        {"a file where the data folder belongs",
         [&] {
             ASSERT_TRUE(QDir().mkpath(home.documents()));
             writeFile(folder, "not a folder");
         },
         QStringLiteral("Cannot create the folder %1: a file stands where the folder must be.").arg(folder)},
        {"the data folder a link to itself",
         [&] {
             ASSERT_TRUE(QDir().mkpath(home.documents()));
             ASSERT_TRUE(QFile::link(folder, folder));
         },
         QStringLiteral("Cannot create the folder %1: it is a link that leads round in a loop.").arg(folder)},
        {"the store a link to itself",
         [&] {
             ASSERT_TRUE(QDir().mkpath(folder));
             ASSERT_TRUE(QFile::link(store, store));
         },
         QStringLiteral("The data file %1 is a link that leads round in a loop and never reaches a file.").arg(store)},
        {"the store a link in a loop of two",
         [&] {
             ASSERT_TRUE(QDir().mkpath(folder));
             ASSERT_TRUE(QFile::link(other, store));
             ASSERT_TRUE(QFile::link(store, other));
         },
         QStringLiteral("The data file %1 is a link that leads round in a loop and never reaches a file.").arg(store)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        responder.clear();
        c.arrange();
        const QStringList before = entries(home.documents()) + entries(folder);

        const StartupResult result = runStartup();

        ASSERT_TRUE(endedWithoutAStore(result, c.message));
        EXPECT_EQ(result.messages.first(),
                  QStringLiteral("Error: The reading store could not be created. ") + c.message);
        EXPECT_EQ(entries(home.documents()) + entries(folder), before);
    }
}

TEST_F(StartupFaults, MissingResourcesOnAFirstStartEndsWithAMessageAndMakesNoStore) {
    TidemarkFiles::setResourcesFolderForTesting(platform::FolderItem(home.path() + QStringLiteral("/no-resources")));

    const StartupResult result = runStartup();

    ASSERT_TRUE(endedWithoutAStore(result, QStringLiteral("no-resources/Tidemark.sqlite")));
    EXPECT_FALSE(QFileInfo::exists(home.storePath()));
    EXPECT_TRUE(entries(home.dataFolder()).isEmpty());
}

TEST_F(StartupFaults, MissingResourcesWithAStoreStillListsEveryReading) {
    makeStore(recentReadings(4));
    TidemarkFiles::setResourcesFolderForTesting(platform::FolderItem(home.path() + QStringLiteral("/no-resources")));

    int listed = -1;
    const StartupResult result = runStartup([&](class Window1* window) { listed = window->SearchResults->RowCount(); });

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(listed, 4);
    EXPECT_EQ(storedReadings(), 4);
    EXPECT_TRUE(result.messages.isEmpty()) << shown(result);
}

// A small tmpfs as the Documents folder, filled to the last byte.
class FullDiskTest : public StartupFaults {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(home.documents()));
        QString why;
        m_mount = ScopedMount::tmpfs(home.documents(), 512 * 1024, &why);
        if (!m_mount)
            GTEST_SKIP() << "no small file system can be mounted here to fill: " << why.toStdString();
    }

    void fillDisk() {
        QFile filler(home.documents() + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        // Whatever the last write left in a partly used block goes too.
        QFile more(home.documents() + QStringLiteral("/filler2"));
        if (more.open(QIODevice::WriteOnly))
            while (more.write("f", 1) == 1 && more.flush()) {
            }
    }

    // The disk filled, until what this returns is dropped.
    std::shared_ptr<void> fullDiskUntilDropped() {
        fillDisk();
        return std::shared_ptr<void>(static_cast<void*>(this), [this](void*) {
            QFile::remove(home.documents() + QStringLiteral("/filler"));
            QFile::remove(home.documents() + QStringLiteral("/filler2"));
        });
    }

private:
    std::unique_ptr<ScopedMount> m_mount;
};

TEST_F(FullDiskTest, FirstStartEndsWithAMessageAndLeavesNoPartStore) {
    ASSERT_TRUE(QDir().mkpath(home.dataFolder()));
    fillDisk();

    const StartupResult result = runStartup();

    ASSERT_TRUE(endedWithoutAStore(result, QStringLiteral("No space left on device")));
    // No half copy that a later start would take for a store, no temporary file.
    EXPECT_TRUE(entries(home.dataFolder()).isEmpty()) << entries(home.dataFolder()).join(' ').toStdString();
}

TEST_F(FullDiskTest, PruneAndDataFileFailWithMessagesAndKeepEverything) {
    QList<QPair<QString, int>> readings = recentReadings(200);
    const QDateTime old = QDateTime::currentDateTime().addYears(-2);
    for (int i = 0; i < 50; ++i)
        readings.append({old.addSecs(i * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), 150});
    makeStore(readings);
    writeFile(home.dataFolder() + QStringLiteral("/Tidemark.dta"), "Ann\t7\t3\t1960");
    const QByteArray store = fingerprint(home.storePath());
    fillDisk();

    int listed = -1;
    const StartupResult result = runStartup([&](class Window1* window) {
        listed = window->SearchResults->RowCount();
        window->txtName->SetText(QStringLiteral("Bea"));
    });

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(listed, 250);
    ASSERT_EQ(result.messages.size(), 3) << shown(result);
    EXPECT_TRUE(result.messages[0].contains(QStringLiteral("disk is full"))) << shown(result);
    EXPECT_EQ(result.messages[1], QStringLiteral("Error: Deleting records over a year old failed."));
    EXPECT_TRUE(result.messages[2].startsWith(QStringLiteral("Error writing file: "))) << shown(result);
    // The old readings are still there (the prune was rolled back), the store is whole and
    // unchanged, and the earlier data file was not cut short by the failed write.
    EXPECT_EQ(fingerprint(home.storePath()), store);
    EXPECT_EQ(storeIntegrity(), QStringLiteral("ok"));
    EXPECT_EQ(storedReadings(), 250);
    EXPECT_EQ(readFile(home.dataFolder() + QStringLiteral("/Tidemark.dta")), QByteArray("Ann\t7\t3\t1960"));
}

// Nothing over a year old, so the start deleted nothing: the failed compaction says only that.
TEST_F(FullDiskTest, CompactionThatFindsTheDiskFullSaysNothingOfDeletedReadings) {
    makeStore(recentReadings(200));
    const QByteArray store = fingerprint(home.storePath());
    fillDisk();

    const StartupResult result = runStartup();

    EXPECT_EQ(result.exitCode, 0);
    // Then the data file, written at the quit, cannot be written either.
    ASSERT_EQ(result.messages.size(), 2) << shown(result);
    EXPECT_EQ(result.messages[0], QStringLiteral("Error: Compacting the data file failed: database or disk is full."));
    EXPECT_TRUE(result.messages[1].startsWith(QStringLiteral("Error writing file: "))) << shown(result);
    EXPECT_EQ(fingerprint(home.storePath()), store);
    EXPECT_EQ(storedReadings(), 200);
}

// The disk full at the first start after a put-back: the mark cannot come off, and that start
// writes nothing; once there is space again, a write killed inside its transaction is rolled back.
TEST_F(FullDiskTest, ABackupPutBackOntoAFullDiskIsLeftAsItIsAndAWriteKilledLaterIsRolledBack) {
    firstStartObstructedThenAWriteKilled([&] { return fullDiskUntilDropped(); }, QStringLiteral("the disk is full"));
}

// The same with the journal of the store the backup replaced beside it: that start moved it aside
// before the disk refused the write, and says so.
TEST_F(FullDiskTest, ABackupPutBackOntoAFullDiskSaysWhatItMovedAside) {
    firstStartObstructedThenAWriteKilled([&] { return fullDiskUntilDropped(); }, QStringLiteral("the disk is full"),
                                         true);
}

// The backup, the PDF report and the workbook saved onto a full disk: each says so, and none
// leaves a file that looks like a finished one.
TEST_F(StartupFaults, SavesOntoAFullDiskFailWithAMessageAndLeaveNoFile) {
    makeStore(recentReadings(40));
    const QString out = home.path() + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkpath(out));
    QString why;
    const auto mount = ScopedMount::tmpfs(out, 64 * 1024, &why);
    if (!mount)
        GTEST_SKIP() << "no small file system can be mounted here to fill: " << why.toStdString();
    {
        QFile filler(out + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }

    const StartupResult result = runStartup([&](class Window1* window) {
        responder.saveFileAnswers.push_back(out + QStringLiteral("/backup.sqlite"));
        click(window->btnBackupData);
        responder.saveFileAnswers.push_back(out + QStringLiteral("/report.pdf"));
        click(window->btnReportToPDF);
        responder.saveFileAnswers.push_back(out + QStringLiteral("/readings.xlsx"));
        click(window->btnExportToExcel);
    });

    ASSERT_EQ(result.messages.size(), 3) << shown(result);
    EXPECT_TRUE(result.messages[0].startsWith(QStringLiteral("Error writing file: "))) << shown(result);
    EXPECT_TRUE(result.messages[0].contains(QStringLiteral("No space left on device"))) << shown(result);
    EXPECT_TRUE(result.messages[1].startsWith(QStringLiteral("Error writing file: "))) << shown(result);
    EXPECT_TRUE(result.messages[1].contains(QStringLiteral("No space left on device"))) << shown(result);
    EXPECT_TRUE(result.messages[2].startsWith(QStringLiteral("Error: "))) << shown(result);
    EXPECT_FALSE(result.messages.contains(QStringLiteral("Data is backed up.")));
    EXPECT_FALSE(result.messages.contains(QStringLiteral("Export completed successfully")));
    EXPECT_EQ(entries(out), QStringList({QStringLiteral("filler")}));
    EXPECT_EQ(storedReadings(), 40);
}
