// The application's Opening: the store made from the template, the data file read into the
// application and the main window, and readings older than a year pruned.
#include "AppTestFixture.h"

#include "windows/main/Window1.h"

#include "platform/ui/DesktopDateControl.h"
#include "platform/ui/DesktopTextField.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimeZone>
#include <time.h>

using platform::ScriptedDialogResponder;

namespace {

const QString kPruneFailed = QStringLiteral("Error: Deleting records over a year old failed.");

QStringList folderEntries(const QString& path) {
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The process's time zone for a scope, as a person's session sets it with TZ.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const QByteArray& zone) : m_wasSet(qEnvironmentVariableIsSet("TZ")), m_was(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone() {
        if (m_wasSet)
            qputenv("TZ", m_was);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool m_wasSet;
    QByteArray m_was;
};

} // namespace

TEST_F(AppTest, FirstStartCreatesTheStoreFromTheTemplate) {
    ASSERT_FALSE(QFileInfo::exists(home.documents()));
    makeApp();
    app->Opening();

    EXPECT_TRUE(responder.shown.isEmpty()) << responder.messageBoxTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(folderEntries(home.dataFolder()), QStringList{QStringLiteral("Tidemark.sqlite")});
    platform::SQLiteDatabase db{platform::FolderItem(home.storePath())};
    db.Connect();
    QStringList columns;
    const auto listing = db.TableColumns(QStringLiteral("Readings"));
    for (const platform::DatabaseRow& row : *listing)
        columns << row.Column(QStringLiteral("ColumnName")).StringValue();
    EXPECT_EQ(columns.mid(1), (QStringList{"DateTime", "Reading", "Meal", "Medication", "Activity", "Illness",
                                           "Stressed", "RoutineChange"}));
    // Without a data file nothing is filled and the main window is not made.
    EXPECT_TRUE(app->myName.isEmpty());
    EXPECT_TRUE(app->myDOB.isEmpty());
    EXPECT_TRUE(app->Windows().isEmpty());
    EXPECT_TRUE(app->storeReady());
}

TEST_F(AppTest, ReadOnlyTemplateGivesAStoreTheUserCanWrite) {
    // Package managers and read-only media install the template read-only.
    QTemporaryDir resources;
    const QString readOnly = resources.filePath(QStringLiteral("Tidemark.sqlite"));
    ASSERT_TRUE(QFile::copy(testsupport::resourcesDir() + QStringLiteral("/Tidemark.sqlite"), readOnly));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    TidemarkFiles::setResourcesFolderForTesting(platform::FolderItem(resources.path()));
    makeApp();
    app->Opening();

    EXPECT_TRUE(responder.shown.isEmpty()) << responder.messageBoxTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(QFile::permissions(home.storePath()) & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(QFile::permissions(readOnly) & QFile::WriteOwner, 0) << "the template is left as it was";
    platform::SQLiteDatabase db{platform::FolderItem(home.storePath())};
    db.Connect();
    addReading(db, QStringLiteral("2025-03-01 08:00:00"), 120);
    EXPECT_EQ(storedDateTimes(), QStringList{QStringLiteral("2025-03-01 08:00:00")});
}

TEST_F(AppTest, StartDeletesReadingsOlderThanAYearAndCompactsTheStore) {
    platform::Clock::setFixedNow(QDateTime(QDate(2024, 6, 15), QTime(12, 0, 0)));
    {
        auto db = makeStore();
        db->BeginTransaction();
        // Enough old readings that deleting them frees whole pages.
        const QString filler(400, QLatin1Char('x'));
        for (int i = 0; i < 300; ++i)
            addReading(*db, QStringLiteral("2023-01-01 %1:00:00").arg(i % 24, 2, 10, QLatin1Char('0')), 100, filler);
        addReading(*db, QStringLiteral("2023-05-12 09:00:00"), 130); // 400 days old
        addReading(*db, QStringLiteral("2023-06-15 11:59:59"), 140); // a second before the cut-off
        addReading(*db, QStringLiteral("2023-06-15 12:00:00"), 150); // the cut-off itself stays
        addReading(*db, QStringLiteral("2024-06-15 08:30:00"), 160); // today
        db->CommitTransaction();
    }
    const qint64 sizeBefore = QFileInfo(home.storePath()).size();

    makeApp();
    app->Opening();

    EXPECT_TRUE(responder.shown.isEmpty()) << responder.messageBoxTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(storedDateTimes(), (QStringList{"2023-06-15 12:00:00", "2024-06-15 08:30:00"}));
    platform::SQLiteDatabase db{platform::FolderItem(home.storePath())};
    db.Connect();
    EXPECT_EQ(db.SelectSQL(QStringLiteral("PRAGMA freelist_count"))->ColumnAt(0).IntegerValue(), 0);
    EXPECT_LT(QFileInfo(home.storePath()).size(), sizeBefore);
}

// Readings hold the local time they were taken at, so the year kept is counted back on the local
// clock wherever the person lives: a second older than a local year goes, the cut-off stays.
TEST_F(AppTest, TheYearKeptIsALocalYearInEveryTimeZone) {
    struct Case {
        const char* zone;
        int offsetInJune; // seconds east of UTC, to see that the zone took effect
    };
    const Case cases[] = {
        {"America/St_Johns", -(2 * 3600 + 30 * 60)},
        {"Pacific/Honolulu", -10 * 3600},
        {"Asia/Kolkata", 5 * 3600 + 30 * 60},
        {"UTC", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        ScopedTimeZone zone(c.zone);
        // Noon on the person's clock; the program's clock holds the instant.
        const QDateTime noon(QDate(2024, 6, 15), QTime(12, 0, 0));
        ASSERT_EQ(noon.offsetFromUtc(), c.offsetInJune);
        platform::Clock::setFixedNow(noon.toUTC());
        {
            auto db = makeStore();
            addReading(*db, QStringLiteral("2023-06-15 11:59:59"), 140);
            addReading(*db, QStringLiteral("2023-06-15 12:00:00"), 150);
            addReading(*db, QStringLiteral("2024-06-15 11:00:00"), 160);
        }

        makeApp();
        app->Opening();

        EXPECT_TRUE(responder.shown.isEmpty()) << responder.messageBoxTexts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(storedDateTimes().join(QStringLiteral(", ")).toStdString(),
                  "2023-06-15 12:00:00, 2024-06-15 11:00:00");
        closeWindows();
        app.reset();
        ASSERT_TRUE(QFile::remove(home.storePath()));
    }
}

TEST_F(AppTest, LockedStoreReportsTheFailedDeleteAndLosesNothing) {
    platform::Clock::setFixedNow(QDateTime(QDate(2024, 6, 15), QTime(12, 0, 0), QTimeZone::utc()));
    auto other = makeStore();
    addReading(*other, QStringLiteral("2022-01-01 10:00:00"), 120);
    addReading(*other, QStringLiteral("2024-06-15 08:30:00"), 160);
    // Another connection in the middle of a write holds the store's write lock.
    other->BeginTransaction();
    addReading(*other, QStringLiteral("2024-06-15 09:00:00"), 170);

    makeApp();
    app->Opening();

    const QStringList texts = responder.messageBoxTexts();
    ASSERT_EQ(texts.size(), 2) << texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(texts.at(0), QStringLiteral("Error deleting records: database is locked"));
    EXPECT_EQ(texts.at(1), kPruneFailed);

    other->RollbackTransaction();
    other->Close();
    EXPECT_EQ(storedDateTimes(), (QStringList{"2022-01-01 10:00:00", "2024-06-15 08:30:00"}));
}

// The message says the old readings were deleted only when the start deleted some.
TEST_F(AppTest, FailedCompactionIsLoggedAndReportedOnceAfterTheDelete) {
    struct Case {
        const char* name;
        QStringList readings;
        QStringList kept;
        QString message;
    };
    const Case cases[] = {
        {"a reading over a year old",
         {"2022-01-01 10:00:00", "2024-06-15 08:30:00"},
         {"2024-06-15 08:30:00"},
         QStringLiteral("Error: Compacting the data file failed: database disk image is malformed. The readings over "
                        "a year old were deleted.")},
        {"none that old",
         {"2024-01-01 10:00:00", "2024-06-15 08:30:00"},
         {"2024-01-01 10:00:00", "2024-06-15 08:30:00"},
         QStringLiteral("Error: Compacting the data file failed: database disk image is malformed.")},
    };
    platform::Clock::setFixedNow(QDateTime(QDate(2024, 6, 15), QTime(12, 0, 0), QTimeZone::utc()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closeWindows();
        app.reset();
        QFile::remove(home.storePath());
        responder.clear();
        qint64 brokenPage = 0, pageSize = 0;
        {
            auto db = makeStore();
            for (const QString& reading : c.readings)
                addReading(*db, reading, 120);
            // A second table that the prune never reads, but the compaction copies.
            db->ExecuteSQL(QStringLiteral("CREATE TABLE Other (Note TEXT)"));
            db->ExecuteSQL(QStringLiteral("INSERT INTO Other VALUES ('kept')"));
            brokenPage = db->SelectSQL(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Other'"))
                             ->ColumnAt(0)
                             .IntegerValue();
            pageSize = db->SelectSQL(QStringLiteral("PRAGMA page_size"))->ColumnAt(0).IntegerValue();
        }
        {
            // An unknown page kind: the compaction reads that page and finds the store damaged.
            QFile file(home.storePath());
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.seek((brokenPage - 1) * pageSize));
            ASSERT_EQ(file.write(QByteArray(1, '\x01')), 1);
        }

        makeApp();
        ::testing::internal::CaptureStderr();
        app->Opening();
        const QString log = QString::fromStdString(::testing::internal::GetCapturedStderr());

        // What failed is the compaction: the deletion before it went through.
        EXPECT_EQ(responder.messageBoxTexts(), QStringList{c.message});
        EXPECT_EQ(log.count(QStringLiteral("Database vacuum error: ")), 1) << log.toStdString();
        EXPECT_EQ(storedDateTimes(), c.kept);
    }
}

TEST_F(AppTest, MissingOrEmptyTemplateShowsAMessageAndLeavesNoStore) {
    for (const bool emptyTemplate : {false, true}) {
        SCOPED_TRACE(emptyTemplate ? "empty template" : "missing template");
        QTemporaryDir resources;
        if (emptyTemplate) {
            QFile file(resources.path() + QStringLiteral("/Tidemark.sqlite"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        TidemarkFiles::setResourcesFolderForTesting(platform::FolderItem(resources.path()));
        responder.clear();
        makeApp();
        app->Opening();

        const QStringList texts = responder.messageBoxTexts();
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts.at(0).startsWith(QStringLiteral("Error: The reading store could not be created.")))
            << texts.at(0).toStdString();
        EXPECT_TRUE(folderEntries(home.dataFolder()).isEmpty())
            << folderEntries(home.dataFolder()).join(' ').toStdString();
        EXPECT_FALSE(app->storeReady());
        EXPECT_TRUE(app->isQuitting());
        EXPECT_TRUE(app->Windows().isEmpty());
        app.reset();
    }
}

TEST_F(AppTest, StoreThatIsNoDatabaseEndsTheStartWithOneMessageThatSaysHowToPutABackBack) {
    // A report once saved over the store leaves a PDF where the readings were.
    QDir().mkpath(home.dataFolder());
    {
        QFile store(home.storePath());
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        store.write("%PDF-1.4\n" + QByteArray(8192, 'p'));
    }
    writeDataFile("Ann\t7\t3\t1960");
    makeApp();
    app->Opening();

    const QStringList texts = responder.messageBoxTexts();
    ASSERT_EQ(texts.size(), 1) << texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(texts.at(0), QStringLiteral("Error: The reading store %1 can not be used: file is not a database.\n\n"
                                          "The file is left as it is. If you have a backup of your readings, put it "
                                          "back: when the program is not running, copy your backed up data file "
                                          "to:\n\n%1\n\nBefore copying, delete Tidemark.sqlite-journal, "
                                          "Tidemark.sqlite-wal and Tidemark.sqlite-shm from that folder if they are "
                                          "there.\n\nThe program will now end.")
                               .arg(QDir::toNativeSeparators(home.storePath())));
    EXPECT_FALSE(app->storeReady());
    EXPECT_TRUE(app->isQuitting());
    EXPECT_TRUE(app->Windows().isEmpty()) << "no form that cannot save";
    EXPECT_EQ(app->myName, QString());
}

TEST_F(AppTest, DataFileFillsTheApplicationAndTheMainWindow) {
    struct Case {
        const char* bytes;
        bool fills;
        const char* name;
        const char* dob;
        qint64 day, month, year;
    };
    const Case cases[] = {
        {"Ann\t7\t3\t1960", true, "Ann", "7/3/1960", 7, 3, 1960},
        {"Ann\t07\t03\t1960", true, "Ann", "07/03/1960", 7, 3, 1960},
        // A name that held a TAB when it was written: the fields after it shift.
        {"An\tn\t7\t3\t1960", true, "An", "n/7/3", 0, 7, 3},
        // A line end after the year is kept in the text and ignored by the number.
        {"Ann\t7\t3\t1960\n", true, "Ann", "7/3/1960\n", 7, 3, 1960},
        {"", false, "", "", 0, 0, 0},
        {"Ann\t7\t3", false, "", "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        closeWindows();
        responder.clear();
        writeDataFile(c.bytes);
        makeApp();
        app->Opening();

        EXPECT_TRUE(responder.shown.isEmpty()) << responder.messageBoxTexts().join(' ').toStdString();
        EXPECT_EQ(app->myName, QString::fromUtf8(c.name));
        EXPECT_EQ(app->myDOB, QString::fromUtf8(c.dob));
        if (!c.fills) {
            EXPECT_TRUE(app->Windows().isEmpty());
            continue;
        }
        class Window1* window = Window1();
        EXPECT_EQ(window->txtName->Text(), QString::fromUtf8(c.name));
        EXPECT_EQ(window->dteDOB->Day(), c.day);
        EXPECT_EQ(window->dteDOB->Month(), c.month);
        EXPECT_EQ(window->dteDOB->Year(), c.year);
        EXPECT_EQ(app->Windows().size(), 1);
    }
}

// A name longer than its field is shown from its start once the window is up, as a person
// reads it.
TEST_F(AppTest, DataFileNameLongerThanTheFieldShowsItsStart) {
    const QString name =
        QStringLiteral("Maria Anna Josefina Henriette Wilhelmina von Hohenberg-Lichtenstein zu Ahrens");
    writeDataFile(name.toUtf8() + "\t7\t3\t1960");
    makeApp();
    app->Opening();
    class Window1* window = Window1();
    window->Show();
    auto* edit = qobject_cast<QLineEdit*>(window->txtName->widget());
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(edit->text(), name);
    ASSERT_GT(edit->fontMetrics().horizontalAdvance(name), edit->width());

    // Painted, the field's left edge holds the name's first character.
    edit->grab();
    const QRect inside = edit->contentsRect();
    EXPECT_EQ(edit->cursorPositionAt(QPoint(inside.left() + 6, inside.center().y())), 0);
}

TEST_F(AppTest, DataFileNameComesBackWholeAsUtf8AtClose) {
    const QByteArray longName(50000, 'n');
    const struct {
        const char* what;
        QByteArray stored;
        QString shown;
        QByteArray written;
    } cases[] = {
        {"a long name", longName + "\t7\t3\t1960", QString::fromLatin1(longName), longName + "\t7\t3\t1960"},
        // Bytes that are not UTF-8 come from an older Windows program: read as Windows-1252.
        {"Windows-1252", QByteArray("Jos\xe9 \x80\x9f\t7\t3\t1960"), QStringLiteral("Jos\u00e9 \u20ac\u0178"),
         QStringLiteral("Jos\u00e9 \u20ac\u0178\t7\t3\t1960").toUtf8()},
        {"UTF-8", QStringLiteral("Jos\u00e9\t7\t3\t1960").toUtf8(), QStringLiteral("Jos\u00e9"),
         QStringLiteral("Jos\u00e9\t7\t3\t1960").toUtf8()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        closeWindows();
        responder.clear();
        writeDataFile(c.stored);
        makeApp();
        app->Opening();
        class Window1* window = Window1();
        const QString shown = window->txtName->Text();
        window->Close();

        // Compared whole, reported by length: a 50,000-character mismatch says nothing more.
        EXPECT_TRUE(shown == c.shown) << shown.size() << " characters shown: " << shown.left(40).toStdString();
        QFile file(home.dataFolder() + QStringLiteral("/Tidemark.dta"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        EXPECT_TRUE(written == c.written) << written.size() << " bytes written: " << written.left(40).toStdString();
        EXPECT_TRUE(responder.shown.isEmpty()) << responder.messageBoxTexts().join(' ').toStdString();
    }
}

TEST_F(AppTest, UnreadableDataFileIsReportedAndThePruneStillRuns) {
    platform::Clock::setFixedNow(QDateTime(QDate(2024, 6, 15), QTime(12, 0, 0), QTimeZone::utc()));
    {
        auto db = makeStore();
        addReading(*db, QStringLiteral("2022-01-01 10:00:00"), 120);
    }
    // A folder where the data file should be cannot be read as a file.
    QDir().mkpath(home.dataFolder() + QStringLiteral("/Tidemark.dta"));

    makeApp();
    app->Opening();

    const QStringList texts = responder.messageBoxTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.at(0).startsWith(QStringLiteral("Error reading file: "))) << texts.at(0).toStdString();
    EXPECT_TRUE(app->myName.isEmpty());
    EXPECT_TRUE(storedDateTimes().isEmpty());
}
