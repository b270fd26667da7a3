// The built program, started as a user starts it, on a virtual X display of its own with a
// fresh home folder, driven with real mouse and keyboard input (xdotool). Dialogs are the real
// ones: a save dialog gets the path typed and Return, a message box gets Return. The results
// are read where the user would find them: the store, the data file, the backup, the PDF and
// the workbook.
#include "SessionManager.h"
#include "XSession.h"

#include "platform/database/SQLiteDatabase.h"
#include "platform/files/FolderItem.h"
#include "support/PdfTools.h"
#include "support/PinnedEnvironment.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

namespace {

// What a signal's test proves is that the program ends, not how fast a loaded machine lets it:
// the time is printed, and only a program that has not ended long past any delay the machine
// makes (one that waits for something, or never ends) fails.
constexpr int kEndsWithinMs = 15000;

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every reading of a store, oldest first, each as its column texts from DateTime on.
QList<QStringList> storedReadings(const QString& path) {
    platform::SQLiteDatabase db{platform::FolderItem(path)};
    db.Connect();
    QList<QStringList> result;
    auto rows = db.SelectSQL(QStringLiteral("SELECT DateTime, Reading, Meal, Medication, Activity, Illness, Stressed, "
                                            "RoutineChange FROM Readings ORDER BY DateTime"));
    for (; !rows->AfterLastRow(); rows->MoveToNextRow()) {
        QStringList row;
        for (int i = 0; i < rows->ColumnCount(); ++i)
            row << rows->ColumnAt(i).StringValue();
        result << row;
    }
    return result;
}

// The same while the program may hold the store: a busy store reads as nothing yet.
QList<QStringList> readingsNow(const QString& path) {
    try {
        return storedReadings(path);
    } catch (const std::exception&) {
        return {};
    }
}

QString integrity(const QString& path) {
    platform::SQLiteDatabase db{platform::FolderItem(path)};
    db.Connect();
    return db.SelectSQL(QStringLiteral("PRAGMA integrity_check"))->ColumnAt(0).StringValue();
}

// The workbook's first sheet as openpyxl reads it: its name and its cells by name.
QJsonObject readWorkbook(const QString& path) {
    const QString script = QStringLiteral(R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
cells = {c.coordinate: c.value for row in ws.iter_rows() for c in row if c.value is not None}
print(json.dumps({"sheets": wb.sheetnames, "cells": cells}))
)");
    return QJsonDocument::fromJson(testsupport::python(script, {path}).toUtf8()).object();
}

struct Reading {
    QString time; // "HH:mm", typed into the time editor
    int value;
    QString meal, medication, activity, illness, stressed, routineChange;
};

class EndToEnd : public ::testing::Test {
protected:
    EndToEnd() = default;
    // A run on a screen of another size (width x height x depth).
    explicit EndToEnd(const QString& screen) : x(screen) {}

    QTemporaryDir home;
    QTemporaryDir saved; // where the user saves backups, reports and workbooks
    e2e::XSession x;
    QProcess program;
    QString mainWindow;
    int menuBarHeight = 0;

    // In CI a run that cannot do what it is there for must not pass.
    static bool mustRun() { return qEnvironmentVariable("CI") == QStringLiteral("true"); }

    void SetUp() override {
        if (!x.ok()) {
            const std::string why = "no X display for the end-to-end run: " + x.why().toStdString();
            if (mustRun())
                FAIL() << why << " (CI=true: the end-to-end run must run)";
            GTEST_SKIP() << why;
        }
        ASSERT_TRUE(home.isValid() && saved.isValid());
    }

    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    QString dataFolder() const { return home.path() + QStringLiteral("/Documents/Tidemark"); }
    QString store() const { return dataFolder() + QStringLiteral("/Tidemark.sqlite"); }
    QString dataFile() const { return dataFolder() + QStringLiteral("/Tidemark.dta"); }
    // The program's output goes to a file, so no pipe fills up while the test is not reading.
    QString programLog() const { return home.path() + QStringLiteral("/tidemark.log"); }
    std::string programOutput() const { return QString::fromLocal8Bit(readFile(programLog())).toStdString(); }

    // Starts the program and waits for its main window (867 x 750 of content under the menu bar).
    void start() {
        launch();
        mainWindow.clear();
        ASSERT_TRUE(e2e::waitFor([this] {
            for (const QString& window : x.visibleWindows(QStringLiteral("^Tidemark$"))) {
                const QList<int> size = x.windowSize(window);
                if (size.size() == 2 && size[0] == 867 && size[1] >= 750) {
                    mainWindow = window;
                    menuBarHeight = size[1] - 750;
                    return true;
                }
            }
            return program.waitForFinished(0); // ended before showing a window
        })) << "no main window; "
            << windows() << "; " << programOutput();
        ASSERT_FALSE(mainWindow.isEmpty()) << "the program ended: " << programOutput();
    }

    // What the desktop session the program runs in adds to its environment.
    virtual void session(QProcessEnvironment&) const {}

    // Starts the program in the temporary home, on the virtual display.
    void launch() {
        QProcessEnvironment environment = testsupport::pinnedEnvironment(home.path());
        x.addTo(environment);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        session(environment);
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.setStandardOutputFile(programLog(), QIODevice::Append);
        program.start(QStringLiteral(TIDEMARK_BINARY_DIR "/Tidemark"), {});
        ASSERT_TRUE(program.waitForStarted(10000));
    }

    // A click at a point of the main window's content.
    void at(int left, int top) { x.click(mainWindow, left, top + menuBarHeight); }
    // The editing button's segments: 0 Delete, 1 New, 2 Undo, 3 Edit / Done (the button is
    // 348 wide at 455 and its four segments share it).
    void segment(int index) { at(455 + 348 * (2 * index + 1) / 8, 20); }
    void typeInto(int left, int top, const QString& text) {
        at(left, top);
        x.key(QStringLiteral("ctrl+a"));
        if (text.isEmpty())
            x.key(QStringLiteral("BackSpace"));
        else
            x.type(text);
    }
    // A pop-up menu opens on the click; its first letter picks a row and Return takes it.
    // Keys go to the list only once its window is there, and the next click must not land
    // while it is still open: on a busy machine either would lose the choice.
    void choose(int left, int top, const QString& row) {
        const QStringList before = x.visibleWindows(QString());
        at(left, top);
        const QString list = waitForNewWindow(before);
        EXPECT_FALSE(list.isEmpty()) << "the pop-up list did not open; " << windows();
        x.type(row.left(1));
        x.key(QStringLiteral("Return"));
        if (!list.isEmpty())
            waitGone(list);
    }

    // A visible window that is not among before once it shows, or an empty text.
    QString waitForNewWindow(const QStringList& before) {
        QString found;
        e2e::waitFor([&] {
            for (const QString& window : x.visibleWindows(QString()))
                if (!before.contains(window))
                    found = window;
            return !found.isEmpty();
        });
        return found;
    }

    // The program takes X input in the order it comes: once the File menu asked for now is
    // open, every key typed before has been taken. The menu is closed again.
    void waitUntilInputIsTaken() {
        const QString menu = openFileMenu();
        ASSERT_FALSE(menu.isEmpty()) << "the File menu did not open; " << windows();
        x.key(QStringLiteral("Escape"));
        waitGone(menu);
    }
    // Clicks File and returns the menu's window once it shows, or an empty text.
    QString openFileMenu() {
        const QStringList before = x.visibleWindows(QString());
        x.click(mainWindow, 20, menuBarHeight / 2);
        return waitForNewWindow(before);
    }

    // The visible windows with their names, and the focused one, for a failure message.
    std::string windows() {
        QStringList lines;
        for (const QString& window : x.visibleWindows(QString()))
            lines << window + QStringLiteral(" \"") + x.windowName(window) + QStringLiteral("\"");
        return ("visible: " + lines.join(QStringLiteral(", ")) + "; focus: " + x.focusedWindow()).toStdString();
    }

    // Waits until a window whose name matches pattern, other than the main window, has the
    // focus: a dialog or message box of the program, ready for keys.
    QString waitForFocused(const QString& pattern) {
        QString found;
        EXPECT_TRUE(e2e::waitFor([&] {
            const QString focused = x.focusedWindow();
            if (focused.isEmpty() || focused == mainWindow || !x.visibleWindows(pattern).contains(focused))
                return false;
            found = focused;
            return true;
        })) << "no window named like "
            << pattern.toStdString() << " took the focus; " << windows();
        return found;
    }
    void waitGone(const QString& window) {
        EXPECT_TRUE(e2e::waitFor([&] { return !x.visibleWindows(QString()).contains(window); }))
            << "window " << window.toStdString() << " stays open";
    }
    // Answers the message box that the last action shows (it bears the program's name) with Return.
    void answerMessageBox() {
        const QString box = waitForFocused(QStringLiteral("^Tidemark$"));
        ASSERT_FALSE(box.isEmpty());
        x.key(QStringLiteral("Return"));
        waitGone(box);
    }
    // Answers the save dialog that the last action shows: the path typed as the name, Return.
    void saveAs(const QString& path) {
        const QString dialog = waitForFocused(QStringLiteral("^Save"));
        ASSERT_FALSE(dialog.isEmpty());
        x.key(QStringLiteral("ctrl+a"));
        x.type(path);
        x.key(QStringLiteral("Return"));
        waitGone(dialog);
    }

    void enterReading(const Reading& r) {
        segment(1); // New
        // The time field under the clock, right of the logo: its hour selected, then hours and
        // minutes typed.
        at(748, 234);
        x.key(QStringLiteral("Home"));
        x.key(QStringLiteral("shift+Right shift+Right"));
        x.type(QString(r.time).remove(QLatin1Char(':')));
        typeInto(576, 315, QString::number(r.value));
        choose(576, 347, r.meal);
        typeInto(694, 379, r.medication);
        choose(597, 411, r.activity);
        choose(597, 443, r.illness);
        choose(597, 475, r.stressed);
        choose(597, 509, r.routineChange);
        segment(3); // Done
    }

    // The name and date of birth of the first start, typed into their fields.
    void typePerson() {
        typeInto(672, 689, QStringLiteral("Ann Example"));
        typeInto(499, 729, QStringLiteral("7"));
        typeInto(538, 729, QStringLiteral("3"));
        typeInto(593, 729, QStringLiteral("1960"));
    }

    void quitFromFileMenu() {
        // Exit's key is typed once the menu is seen open, so a failure says which step failed.
        ASSERT_FALSE(openFileMenu().isEmpty()) << "the File menu did not open; " << windows();
        x.type(QStringLiteral("x")); // E&xit
        ASSERT_TRUE(program.waitForFinished(30000)) << "the program did not end; " << windows();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << programOutput();
        EXPECT_EQ(program.exitCode(), 0) << programOutput();
    }
};

// What the readings of the day must look like in the store, oldest first.
void expectDay(const QList<QStringList>& rows, const QList<Reading>& day) {
    ASSERT_EQ(rows.size(), day.size());
    const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} (\\d{2}:\\d{2}):\\d{2}$"));
    for (qsizetype i = 0; i < day.size(); ++i) {
        const QRegularExpressionMatch match = form.match(rows[i][0]);
        ASSERT_TRUE(match.hasMatch()) << rows[i][0].toStdString();
        EXPECT_EQ(match.captured(1), day[i].time);
        EXPECT_EQ(rows[i].mid(1),
                  QStringList({QString::number(day[i].value), day[i].meal, day[i].medication, day[i].activity,
                               day[i].illness, day[i].stressed, day[i].routineChange}));
    }
}

} // namespace

TEST_F(EndToEnd, ADayOfReadingsFromFirstStartToRestart) {
    // ---- first start: the data folder and the store come from the template
    start();
    ASSERT_TRUE(e2e::waitFor([this] { return QFileInfo::exists(store()); }));
    EXPECT_EQ(integrity(store()), QStringLiteral("ok"));
    EXPECT_TRUE(storedReadings(store()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dataFile()));

    // ---- name and date of birth
    typePerson();

    // ---- a day of readings, each entered with New ... Done
    QList<Reading> day = {
        {QStringLiteral("07:30"), 98, QStringLiteral("Before"), QString(), QStringLiteral("Light"),
         QStringLiteral("No"), QStringLiteral("No"), QStringLiteral("No")},
        {QStringLiteral("12:15"), 142, QStringLiteral("After"), QStringLiteral("Metformin 500"),
         QStringLiteral("Moderate"), QStringLiteral("No"), QStringLiteral("Yes"), QStringLiteral("No")},
        {QStringLiteral("18:45"), 165, QStringLiteral("After"), QStringLiteral("Metformin 500"), QStringLiteral("None"),
         QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Yes")},
        {QStringLiteral("22:10"), 121, QStringLiteral("Before"), QString(), QStringLiteral("Extreme"),
         QStringLiteral("No"), QStringLiteral("No"), QStringLiteral("No")},
    };
    for (qsizetype i = 0; i < day.size(); ++i) {
        enterReading(day[i]);
        ASSERT_TRUE(e2e::waitFor([&] { return readingsNow(store()).size() == i + 1; }))
            << "reading " << i << " was not saved; " << programOutput();
    }
    QList<QStringList> rows = storedReadings(store());
    ASSERT_NO_FATAL_FAILURE(expectDay(rows, day));
    const QString today = rows.first()[0].left(10);

    // ---- a search finds the noon reading and selects it; it is edited
    typeInto(190, 19, QStringLiteral("142"));
    segment(3); // Edit
    typeInto(576, 315, QStringLiteral("148"));
    typeInto(694, 379, QStringLiteral("Metformin 850"));
    segment(3); // Done
    day[1].value = 148;
    day[1].medication = QStringLiteral("Metformin 850");
    ASSERT_TRUE(e2e::waitFor([&] {
        const QList<QStringList> now = readingsNow(store());
        return now.size() == 4 && now[1][1] == QStringLiteral("148") && now[1][3] == QStringLiteral("Metformin 850");
    })) << "the edit was not saved";
    rows = storedReadings(store());
    expectDay(rows, day);
    at(622, 55); // Refresh The List: the search is cleared

    // ---- backup
    const QString backup = saved.path() + QStringLiteral("/Tidemark-backup.sqlite");
    at(797, 557);
    saveAs(backup);
    answerMessageBox(); // "Data is backed up."
    ASSERT_TRUE(QFileInfo::exists(backup));
    // SQLite's own copy of the store, a file of its own in rollback-journal mode.
    EXPECT_EQ(readFile(backup).mid(18, 2), QByteArray("\x01\x01", 2));
    EXPECT_EQ(integrity(backup), QStringLiteral("ok"));
    EXPECT_EQ(storedReadings(backup), rows);

    // ---- PDF report of the last 30 days, shown in the viewer
    const QString pdf = saved.path() + QStringLiteral("/report.pdf");
    at(638, 593);
    saveAs(pdf);
    QString viewer;
    ASSERT_TRUE(e2e::waitFor([&] {
        const QStringList shown = x.visibleWindows(QStringLiteral("^PDF View"));
        viewer = shown.value(0);
        return !shown.isEmpty();
    })) << "no viewer window";
    // The viewer stays open over the main window; the user brings the main window to the front
    // (with no window manager on this display, that is the raise a click would ask for). The
    // viewer comes up in steps and takes the focus last: once it has, nothing of it puts it on
    // top again. The raise is repeated until the main window is what lies under the next button
    // to press.
    e2e::waitFor([&] { return x.focusedWindow() == viewer; });
    ASSERT_TRUE(e2e::waitFor([&] {
        x.xdotool({QStringLiteral("windowraise"), mainWindow});
        return x.windowAt(mainWindow, 638, 629 + menuBarHeight) == mainWindow;
    })) << "the main window stays under the viewer; "
        << windows();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QMap<QString, QString> info = testsupport::pdfInfo(pdf);
    EXPECT_EQ(info.value(QStringLiteral("Title")), QStringLiteral("Tidemark PDF Report"));
    EXPECT_EQ(info.value(QStringLiteral("Author")), QStringLiteral("Tidemark"));
    EXPECT_TRUE(info.value(QStringLiteral("Page size")).startsWith(QStringLiteral("578 x 758 pts")))
        << info.value(QStringLiteral("Page size")).toStdString();
    const QStringList pages = testsupport::pdfPageTexts(pdf);
    ASSERT_GE(pages.size(), 2);
    const QString report = pages.mid(0, pages.size() - 1).join(QLatin1Char('\n'));
    EXPECT_TRUE(report.contains(QStringLiteral("Ann Example"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("7 Mar 1960"))) << report.toStdString();
    for (const QStringList& row : rows) {
        EXPECT_TRUE(report.contains(row[0])) << row[0].toStdString();
        EXPECT_TRUE(report.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(row[1]))))
            << row[1].toStdString();
    }
    // The summary page comes last: four readings, 30 days.
    EXPECT_TRUE(pages.last().contains(QRegularExpression(QStringLiteral("Total Readings:\\s+4\\b"))))
        << pages.last().toStdString();
    EXPECT_TRUE(pages.last().contains(QRegularExpression(QStringLiteral("Reporting Period:\\s+30 days"))))
        << pages.last().toStdString();

    // ---- workbook
    const QString workbook = saved.path() + QStringLiteral("/readings.xlsx");
    at(638, 629);
    saveAs(workbook);
    answerMessageBox(); // "Export completed successfully"
    ASSERT_TRUE(QFileInfo::exists(workbook));
    const auto expectWorkbook = [&](const QString& path) {
        const QJsonObject book = readWorkbook(path);
        EXPECT_EQ(book.value(QStringLiteral("sheets")).toArray(), QJsonArray({QStringLiteral("Readings")}));
        const QJsonObject cells = book.value(QStringLiteral("cells")).toObject();
        const QStringList header = {QStringLiteral("Date/Time"), QStringLiteral("Reading"),
                                    QStringLiteral("Meal"),      QStringLiteral("Medication"),
                                    QStringLiteral("Activity"),  QStringLiteral("Illness"),
                                    QStringLiteral("Stressed"),  QStringLiteral("Routine Change")};
        for (int column = 0; column < 8; ++column) {
            const QString letter(QChar(u'A' + column));
            EXPECT_EQ(cells.value(letter + QStringLiteral("1")).toString(), header[column]);
            for (int i = 0; i < rows.size(); ++i) {
                const QJsonValue cell = cells.value(letter + QString::number(i + 2));
                if (column == 1) {
                    EXPECT_EQ(cell.toDouble(), rows[i][1].toDouble()) << letter.toStdString() << i + 2;
                } else if (!rows[i][column].isEmpty()) {
                    EXPECT_EQ(cell.toString(), rows[i][column]) << letter.toStdString() << i + 2;
                }
            }
        }
        EXPECT_FALSE(cells.contains(QStringLiteral("A6")));
        EXPECT_EQ(cells.value(QStringLiteral("J1")).toString(), QStringLiteral("Name: Ann Example"));
        EXPECT_EQ(cells.value(QStringLiteral("K1")).toString(), QStringLiteral("DOB: 7 Mar 1960"));
        // (98 + 148 + 165 + 121) / 4
        EXPECT_EQ(cells.value(QStringLiteral("J2")).toString(), QStringLiteral("Averge Glucose: 133"));
        EXPECT_TRUE(cells.value(QStringLiteral("J3")).toString().startsWith(QStringLiteral("Calculated A1C: ")));
    };
    expectWorkbook(workbook);

    // ---- close: the data file is written and the program ends
    quitFromFileMenu();
    EXPECT_EQ(readFile(dataFile()), QByteArray("Ann Example\t7\t3\t1960"));
    EXPECT_EQ(integrity(store()), QStringLiteral("ok"));

    // ---- restart: everything is found again
    start();
    EXPECT_EQ(storedReadings(store()), rows);
    EXPECT_EQ(rows.first()[0].left(10), today);
    const QString again = saved.path() + QStringLiteral("/again.xlsx");
    at(638, 629);
    saveAs(again);
    answerMessageBox();
    ASSERT_TRUE(QFileInfo::exists(again));
    expectWorkbook(again); // the name and date of birth came back from the data file
    quitFromFileMenu();
    EXPECT_EQ(readFile(dataFile()), QByteArray("Ann Example\t7\t3\t1960"));
    EXPECT_EQ(storedReadings(store()), rows);
}

// A logout or shutdown sends SIGTERM (a closed terminal SIGHUP, Ctrl+C SIGINT): the program ends
// at once as File > Exit ends it, without asking, so the name and date of birth typed
// in this run are there at the next start; a reading still being typed is given up, and no
// temporary file is left beside the data file. A question already open is dismissed.
TEST_F(EndToEnd, ASignalEndsTheProgramAsExitDoesAndTheNameIsThereAtTheNextStart) {
    struct Case {
        const char* name;
        int signalNumber;
        bool withReading;
        bool questionOpen; // File > Exit has asked about the typed reading
    };
    const Case cases[] = {{"SIGTERM", SIGTERM, false, false},
                          {"SIGHUP", SIGHUP, false, false},
                          {"SIGINT", SIGINT, true, false},
                          {"SIGTERM over the question", SIGTERM, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dataFolder()).removeRecursively();
        start();
        ASSERT_TRUE(e2e::waitFor([this] { return QFileInfo::exists(store()); }));
        typePerson();
        if (c.withReading) {
            segment(1); // New
            typeInto(576, 315, QStringLiteral("205"));
        }
        if (c.questionOpen) {
            ASSERT_FALSE(openFileMenu().isEmpty()) << "the File menu did not open; " << windows();
            x.type(QStringLiteral("x")); // E&xit
            ASSERT_FALSE(waitForFocused(QStringLiteral("^Unsaved Changes")).isEmpty());
        } else {
            waitUntilInputIsTaken();
        }

        QElapsedTimer clock;
        clock.start();
        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), c.signalNumber), 0);
        ASSERT_TRUE(program.waitForFinished(kEndsWithinMs)) << "the program did not end";
        std::cout << c.name << ": the program ended " << clock.elapsed() << " ms after the signal\n";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << programOutput();
        EXPECT_EQ(program.exitCode(), 0) << programOutput();
        EXPECT_EQ(readFile(dataFile()), QByteArray("Ann Example\t7\t3\t1960")) << programOutput();
        EXPECT_TRUE(storedReadings(store()).isEmpty());
        EXPECT_EQ(integrity(store()), QStringLiteral("ok"));
        EXPECT_EQ(QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({QStringLiteral("Tidemark.dta"), QStringLiteral("Tidemark.sqlite")}));
    }

    // ---- the next start reads the name back; leaving it from the File menu writes it unchanged
    start();
    quitFromFileMenu();
    EXPECT_EQ(readFile(dataFile()), QByteArray("Ann Example\t7\t3\t1960"));
}

// A netbook's screen, smaller than the window, with a window manager that frames the window.
class EndToEndOnASmallScreen : public EndToEnd {
protected:
    EndToEndOnASmallScreen() : EndToEnd(QStringLiteral("1024x600x24")) {}

    // Starts the window manager, then the program, and waits until its main window shows.
    void startUnderWindowManager() {
        QString why;
        if (!x.startWindowManager(&why)) {
            if (mustRun())
                FAIL() << why.toStdString() << " (CI=true: the end-to-end run must run)";
            GTEST_SKIP() << why.toStdString();
        }
        launch();
        ASSERT_TRUE(e2e::waitFor([this] {
            const QStringList shown = x.visibleWindows(QStringLiteral("^Tidemark$"));
            mainWindow = shown.isEmpty() ? QString() : shown.first();
            return !mainWindow.isEmpty() || program.waitForFinished(0);
        })) << "no main window; "
            << programOutput();
        ASSERT_FALSE(mainWindow.isEmpty()) << "the program ended: " << programOutput();
    }

    // The window's frame, title bar and borders included, lies on the screen.
    void expectWholeOnTheScreen(const QString& window) {
        const QList<int> at = x.windowPosition(window), size = x.windowSize(window);
        const QList<int> frame = x.frameExtents(window); // left, right, top, bottom
        ASSERT_EQ(at.size() + size.size() + frame.size(), 8);
        EXPECT_GE(at[0] - frame[0], 0);
        EXPECT_GE(at[1] - frame[2], 0) << "the title bar is above the screen";
        EXPECT_LE(at[0] + size[0] + frame[1], 1024);
        EXPECT_LE(at[1] + size[1] + frame[3], 600) << "the bottom is below the screen";
    }
};

// The window is fitted within the screen once, when it first shows, frame and all: moved by the
// person right after, it stays where it was put, also once it is activated.
TEST_F(EndToEndOnASmallScreen, AWindowMovedRightAfterItShowsStaysWhereItWasPut) {
    startUnderWindowManager();
    if (IsSkipped() || HasFatalFailure())
        return;
    const QList<int> size = x.windowSize(mainWindow);
    ASSERT_EQ(size.size(), 2);
    EXPECT_LE(size[1], 600) << "the window is taller than the screen";

    // Once the window manager has framed it, as the person sees it: down and to the left, its
    // bottom now below the screen's edge.
    ASSERT_TRUE(e2e::waitFor([this] { return x.framed(mainWindow); }));
    expectWholeOnTheScreen(mainWindow);
    const QList<int> shownAt = x.windowPosition(mainWindow);
    x.moveWindow(mainWindow, 20, 80);
    QList<int> put;
    ASSERT_TRUE(e2e::waitFor([&] {
        put = x.windowPosition(mainWindow);
        return put != shownAt;
    })) << "the window did not stay where it was moved";

    // A click into the list activates the window.
    x.click(mainWindow, 100, 200);
    ASSERT_TRUE(e2e::waitFor([this] { return x.focusedWindow() == mainWindow; })) << windows();
    EXPECT_EQ(x.windowPosition(mainWindow), put);
    EXPECT_EQ(x.windowSize(mainWindow), size);
}

// The terms of use, taller than this screen, show whole with their title bar on it; minimised
// and asked for again with the License button, they come back in front.
TEST_F(EndToEndOnASmallScreen, TheLicenseWindowShowsWholeAndComesBackWhenMinimised) {
    startUnderWindowManager();
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_TRUE(e2e::waitFor([this] { return x.framed(mainWindow); }));
    const QList<int> mainSize = x.windowSize(mainWindow);
    ASSERT_EQ(mainSize.size(), 2);
    // The form scrolls here: the wheel right of every control takes it to its bottom, where
    // License sits 21 pixels above the window's bottom edge.
    x.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), mainWindow, QStringLiteral("863"),
               QStringLiteral("300"), QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("20"),
               QStringLiteral("--delay"), QStringLiteral("10"), QStringLiteral("5")});
    const auto pressLicense = [&] { x.click(mainWindow, 759, mainSize[1] - 21); };
    QString license;
    const auto licenseShown = [&] {
        const QStringList shown = x.visibleWindows(QStringLiteral("^License Agreement$"));
        license = shown.isEmpty() ? QString() : shown.first();
        return !license.isEmpty();
    };
    pressLicense();
    ASSERT_TRUE(e2e::waitFor(licenseShown)) << windows();
    ASSERT_TRUE(e2e::waitFor([&] { return x.framed(license); }));

    expectWholeOnTheScreen(license);

    // Minimised, then asked for again.
    x.xdotool({QStringLiteral("windowminimize"), license});
    ASSERT_TRUE(e2e::waitFor([&] { return !x.visibleWindows(QString()).contains(license); })) << windows();
    pressLicense();
    EXPECT_TRUE(e2e::waitFor([&] { return licenseShown() && x.focusedWindow() == license; }))
        << "the minimised window did not come back; " << windows();
}

// A person's desktop session: a window manager, and the session's D-Bus, which the desktop's
// file chooser and the services it starts talk to. Those services get the display, the desktop's
// name and the test's home from the bus that starts them.
class EndToEndOnADesktop : public EndToEnd {
protected:
    QProcess bus;
    QString busAddress;

    // The desktop's name in XDG_CURRENT_DESKTOP.
    virtual QString desktop() const = 0;
    // What the desktop lacks on this machine, with the package that brings it; empty when nothing.
    virtual QString lacking() const { return {}; }
    // Why the desktop cannot be had on this release at all: the run is skipped, also in CI.
    virtual QString unavailable() const { return {}; }

    void SetUp() override {
        EndToEnd::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        if (const QString why = unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        QString why;
        if (!x.startWindowManager(&why))
            return cannotRun(why);
        if (const QString missing = lacking(); !missing.isEmpty())
            return cannotRun(missing);
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return cannotRun(QStringLiteral("dbus-daemon is needed (Debian package dbus-daemon)"));
        QProcessEnvironment environment = testsupport::pinnedEnvironment(home.path());
        x.addTo(environment);
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop());
        bus.setProcessEnvironment(environment);
        bus.setStandardErrorFile(QProcess::nullDevice());
        bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                           QStringLiteral("--print-address=1")});
        if (!bus.waitForReadyRead(10000))
            return cannotRun(QStringLiteral("the D-Bus session bus did not start"));
        busAddress = QString::fromUtf8(bus.readLine()).trimmed();
    }

    void TearDown() override {
        EndToEnd::TearDown();
        if (bus.state() != QProcess::NotRunning) {
            bus.terminate();
            bus.waitForFinished(5000);
        }
        // The services the bus started end with it; the portal's document store unmounts the
        // folder it mounted in the home's runtime folder, which can only then be removed.
        e2e::waitFor([this] { return !readFile(QStringLiteral("/proc/self/mounts")).contains(home.path().toUtf8()); },
                     10000);
    }

    void cannotRun(const QString& why) {
        if (mustRun())
            FAIL() << why.toStdString() << " (CI=true: the end-to-end run must run)";
        GTEST_SKIP() << why.toStdString();
    }

    void session(QProcessEnvironment& environment) const override {
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop());
        environment.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    }

    static bool hasQtTheme(const QString& plugin) {
        return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platformthemes/") +
                                 plugin);
    }

    QString documents() const { return home.path() + QStringLiteral("/Documents"); }

    // The role a window gives itself (WM_WINDOW_ROLE): GTK's file chooser says "GtkFileChooserDialog".
    QString role(const QString& window) const {
        QProcess query;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        x.addTo(environment);
        query.setProcessEnvironment(environment);
        query.start(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("WM_WINDOW_ROLE")});
        query.waitForFinished(10000);
        return QString::fromUtf8(query.readAllStandardOutput()).section(QLatin1Char('"'), 1, 1);
    }

    // The chooser the last action opened, once it has the focus.
    virtual QString waitForChooser() { return waitForFocused(QStringLiteral("^Save")); }

    // Types a name over the one the chooser suggests, in the folder it shows, and Return.
    void saveInChooser(const QString& name) {
        const QString chooser = waitForChooser();
        ASSERT_FALSE(chooser.isEmpty());
        x.key(QStringLiteral("ctrl+a"));
        x.type(name);
        x.key(QStringLiteral("Return"));
        waitGone(chooser);
    }

    // A click on the chooser's Cancel button, which lies at the given distance from the
    // chooser's bottom right corner; the chooser goes and the main window answers again.
    void cancelWithAClick(int fromRight, int fromBottom) {
        const QString chooser = waitForChooser();
        ASSERT_FALSE(chooser.isEmpty());
        const QList<int> size = x.windowSize(chooser);
        ASSERT_EQ(size.size(), 2);
        x.click(chooser, size[0] - fromRight, size[1] - fromBottom);
        waitGone(chooser);
        waitUntilInputIsTaken();
    }

    // The readings of a backup, one line each, or "missing".
    static std::string backedUp(const QString& path) {
        if (!QFileInfo::exists(path))
            return "missing";
        EXPECT_EQ(integrity(path), QStringLiteral("ok"));
        return lines(storedReadings(path));
    }
    static std::string lines(const QList<QStringList>& rows) {
        QStringList shown;
        for (const QStringList& row : rows)
            shown << row.join(QLatin1Char('|'));
        return shown.join(QLatin1Char('\n')).toStdString();
    }

    // The person, one reading, and the store's rows, one line each.
    std::string aReadingStored() {
        start();
        EXPECT_TRUE(e2e::waitFor([this] { return QFileInfo::exists(store()); }));
        typePerson();
        enterReading({QStringLiteral("07:30"), 98, QStringLiteral("Before"), QStringLiteral("Metformin 500"),
                      QStringLiteral("Light"), QStringLiteral("No"), QStringLiteral("No"), QStringLiteral("No")});
        EXPECT_TRUE(e2e::waitFor([&] { return readingsNow(store()).size() == 1; })) << programOutput();
        return lines(storedReadings(store()));
    }

    // The files in Documents, by name, for a comparison that shows them.
    std::string documentFiles() const {
        return QDir(documents()).entryList(QDir::Files, QDir::Name).join(QLatin1Char(' ')).toStdString();
    }

    // Waits until a window named like pattern, other than the main window, has the focus and is
    // (or, with chooser false, is not) GTK's chooser; the window, or an empty text.
    QString waitForFocusedWithRole(const QString& pattern, bool chooser) {
        QString found;
        e2e::waitFor([&] {
            const QString focused = x.focusedWindow();
            if (focused.isEmpty() || focused == mainWindow || !x.visibleWindows(pattern).contains(focused) ||
                (role(focused) == QStringLiteral("GtkFileChooserDialog")) != chooser)
                return false;
            found = focused;
            return true;
        });
        return found;
    }

    // The program's question before it replaces a backup answered No, its default, and the chooser
    // that then asks again cancelled. The question bears the chooser's title: it is the window of
    // that name that is not the chooser, once the chooser has gone and the question has the focus.
    void refuseReplacingAndCancelTheChooserAskedAgain() {
        const QString question = waitForFocusedWithRole(QStringLiteral("^Save Backup Data"), false);
        ASSERT_FALSE(question.isEmpty()) << "no question before replacing the backup; " << windows();
        x.key(QStringLiteral("Return")); // No, the default
        waitGone(question);
        const QString askedAgain = waitForChooser();
        ASSERT_FALSE(askedAgain.isEmpty());
        x.key(QStringLiteral("Escape"));
        waitGone(askedAgain);
    }

    // The PDF report written to `pdf`, with the person's name on it, and shown in the viewer; the
    // main window brought back in front for what comes next.
    void expectReportShown(const QString& pdf) {
        EXPECT_TRUE(e2e::waitFor([&] {
            return QFileInfo::exists(pdf) && !x.visibleWindows(QStringLiteral("^PDF View")).isEmpty() &&
                   testsupport::pdfPageTexts(pdf).join(QLatin1Char('\n')).contains(QStringLiteral("Ann Example"));
        })) << "no report "
            << pdf.toStdString() << "; " << documentFiles() << "; " << windows() << "; " << programOutput();
        x.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow});
        EXPECT_TRUE(e2e::waitFor([&] { return x.focusedWindow() == mainWindow; })) << windows();
    }

    // Backup Data, the name typed, Return; Backup Data, a click on Cancel; Backup Data, another
    // name typed, Return: each name typed is the file written, and nothing else is.
    void backupsAroundACancelledOne(const std::string& rows, int cancelFromRight, int cancelFromBottom) {
        QStringList expected = QDir(documents()).entryList(QDir::Files);
        const auto written = [&](const QString& name) {
            expected << name;
            expected.sort();
            return expected.join(QLatin1Char(' ')).toStdString();
        };
        at(797, 557); // Backup Data
        saveInChooser(QStringLiteral("B1"));
        answerMessageBox(); // "Data is backed up."
        EXPECT_EQ(documentFiles(), written(QStringLiteral("B1.sqlite")));
        EXPECT_EQ(backedUp(documents() + QStringLiteral("/B1.sqlite")), rows);

        at(797, 557);
        ASSERT_NO_FATAL_FAILURE(cancelWithAClick(cancelFromRight, cancelFromBottom));
        EXPECT_EQ(documentFiles(), expected.join(QLatin1Char(' ')).toStdString()) << "Cancel saved a file";

        at(797, 557);
        saveInChooser(QStringLiteral("B2"));
        answerMessageBox();
        EXPECT_EQ(documentFiles(), written(QStringLiteral("B2.sqlite")))
            << "after the cancelled save, a name other than the one typed was saved";
        EXPECT_EQ(backedUp(documents() + QStringLiteral("/B2.sqlite")), rows);
    }

    // The saves as a person makes them on a desktop: Report To PDF with Return on the name it
    // offers (in Documents, where the data folder "Tidemark" stands), then each save with a name
    // that has a dot of its own, typed, and Return; a backup under a name whose file is there once
    // its extension is added is asked about, and No keeps it. Each file is read back.
    void offeredAndDottedNames() {
        const std::string rows = aReadingStored();
        ASSERT_FALSE(HasFailure());
        const QString folder = documents();

        // ---- Report To PDF, Return on the name offered
        at(638, 593);
        const QString chooser = waitForChooser();
        ASSERT_FALSE(chooser.isEmpty());
        x.key(QStringLiteral("Return"));
        waitGone(chooser);
        expectReportShown(folder + QStringLiteral("/Tidemark.pdf"));
        ASSERT_FALSE(HasFailure());

        // ---- names with a dot of their own
        const struct {
            int left, top;
            QString typed, written;
        } saves[] = {
            {638, 593, QStringLiteral("Bericht 15.12.2026"), QStringLiteral("Bericht 15.12.2026.pdf")},
            {638, 629, QStringLiteral("Werte 15.12.2026"), QStringLiteral("Werte 15.12.2026.xlsx")},
            {797, 557, QStringLiteral("Sicherung 15.12.2026"), QStringLiteral("Sicherung 15.12.2026.sqlite")},
        };
        for (const auto& save : saves) {
            SCOPED_TRACE(save.typed.toStdString());
            at(save.left, save.top);
            saveInChooser(save.typed);
            if (save.written.endsWith(QStringLiteral(".pdf")))
                expectReportShown(folder + QLatin1Char('/') + save.written);
            else
                answerMessageBox(); // "Export completed successfully", "Data is backed up."
        }
        EXPECT_EQ(documentFiles(), "Bericht 15.12.2026.pdf Sicherung 15.12.2026.sqlite Tidemark.pdf "
                                   "Werte 15.12.2026.xlsx");
        const QString backup = folder + QStringLiteral("/Sicherung 15.12.2026.sqlite");
        EXPECT_EQ(backedUp(backup), rows);
        const QString workbook = folder + QStringLiteral("/Werte 15.12.2026.xlsx");
        EXPECT_EQ(
            readWorkbook(workbook).value(QStringLiteral("cells")).toObject().value(QStringLiteral("B2")).toDouble(),
            98);

        // ---- the backup's name again: the file it names with its extension is asked about
        const QDateTime before = QFileInfo(backup).lastModified();
        at(797, 557);
        saveInChooser(QStringLiteral("Sicherung 15.12.2026"));
        ASSERT_NO_FATAL_FAILURE(refuseReplacingAndCancelTheChooserAskedAgain());
        EXPECT_EQ(QFileInfo(backup).lastModified(), before);
        EXPECT_EQ(backedUp(backup), rows);

        // ---- a name ending in its type's extension in capitals is kept as typed
        at(638, 593);
        saveInChooser(QStringLiteral("REPORT.PDF"));
        expectReportShown(folder + QStringLiteral("/REPORT.PDF"));
        at(797, 557);
        saveInChooser(QStringLiteral("BACKUP.SQLITE"));
        answerMessageBox(); // "Data is backed up."
        EXPECT_EQ(backedUp(folder + QStringLiteral("/BACKUP.SQLITE")), rows);
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/REPORT.PDF.pdf"))) << documentFiles();
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/BACKUP.SQLITE.sqlite"))) << documentFiles();
    }
};

// A person's GNOME session: Qt shows GTK's own file chooser there (through Qt's GTK theme, which
// Debian installs with Qt), GTK talks to the session's D-Bus, the language is German, with its
// decimal comma, and the time zone is Newfoundland's, half an hour off the hour.
class EndToEndInAGnomeSession : public EndToEndOnADesktop {
protected:
    QString desktop() const override { return QStringLiteral("GNOME"); }

    QString lacking() const override {
        if (!hasQtTheme(QStringLiteral("libqgtk3.so")))
            return QStringLiteral("Qt's GTK theme is needed (Debian package qt6-gtk-platformtheme)");
        if (!QFileInfo::exists(QStringLiteral(TIDEMARK_TEST_LOCALES "/de_DE.UTF-8/LC_NUMERIC")))
            return QStringLiteral("the test locale de_DE.UTF-8 is not made (build target test_locales)");
        return {};
    }

    void session(QProcessEnvironment& environment) const override {
        EndToEndOnADesktop::session(environment);
        environment.remove(QStringLiteral("LC_ALL"));
        environment.remove(QStringLiteral("LANGUAGE"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
        environment.insert(QStringLiteral("LOCPATH"), QStringLiteral(TIDEMARK_TEST_LOCALES));
        environment.insert(QStringLiteral("TZ"), QStringLiteral("America/St_Johns"));
    }

    // The chooser the last action opened, once it has the focus: GTK's, not Qt's own dialog. The
    // program's questions about a save bear the chooser's title, so the chooser is told by its
    // role: a question still closing, or a chooser still opening, is waited out.
    QString waitForChooser() override {
        const QString chooser = waitForFocusedWithRole(QStringLiteral("^Save"), true);
        EXPECT_FALSE(chooser.isEmpty()) << "the save dialog is not GTK's chooser";
        return chooser;
    }
};

// Backup Data, Report To PDF and Export To Excel each saved through GTK's chooser with a typed
// name and read back; a name of no file told and asked again; Cancel leaves the window answering;
// a signal with the chooser open ends the program, keeping the name typed.
TEST_F(EndToEndInAGnomeSession, SavesThroughTheDesktopsChooserAndEndsOnASignalWhileItIsOpen) {
    start();
    ASSERT_TRUE(e2e::waitFor([this] { return QFileInfo::exists(store()); }));
    typePerson();
    enterReading({QStringLiteral("07:30"), 98, QStringLiteral("Before"), QStringLiteral("Metformin 500"),
                  QStringLiteral("Light"), QStringLiteral("No"), QStringLiteral("No"), QStringLiteral("No")});
    ASSERT_TRUE(e2e::waitFor([&] { return readingsNow(store()).size() == 1; })) << programOutput();
    const QList<QStringList> rows = storedReadings(store());

    // ---- backup
    at(797, 557);
    saveInChooser(QStringLiteral("Sicherung"));
    answerMessageBox(); // "Data is backed up."
    const QString backup = documents() + QStringLiteral("/Sicherung.sqlite");
    ASSERT_TRUE(QFileInfo::exists(backup)) << programOutput();
    EXPECT_EQ(integrity(backup), QStringLiteral("ok"));
    EXPECT_EQ(storedReadings(backup), rows);
    // The chooser asks before replacing the name typed; the extension comes after it has closed,
    // and the file that name then names is asked about: No, and the chooser is there again.
    const QDateTime backedUp = QFileInfo(backup).lastModified();
    at(797, 557);
    saveInChooser(QStringLiteral("Sicherung"));
    ASSERT_NO_FATAL_FAILURE(refuseReplacingAndCancelTheChooserAskedAgain());
    EXPECT_EQ(QFileInfo(backup).lastModified(), backedUp);

    // ---- PDF report, shown in the viewer; the main window is brought back to the front
    at(638, 593);
    saveInChooser(QStringLiteral("Bericht"));
    const QString pdf = documents() + QStringLiteral("/Bericht.pdf");
    ASSERT_TRUE(e2e::waitFor([&] { return !x.visibleWindows(QStringLiteral("^PDF View")).isEmpty(); }))
        << "no viewer window; " << windows() << "; " << programOutput();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString report = testsupport::pdfPageTexts(pdf).join(QLatin1Char('\n'));
    EXPECT_TRUE(report.contains(QStringLiteral("Ann Example"))) << report.toStdString();
    EXPECT_TRUE(report.contains(rows[0][0])) << report.toStdString();
    x.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow});
    ASSERT_TRUE(e2e::waitFor([&] { return x.focusedWindow() == mainWindow; })) << windows();

    // ---- workbook
    at(638, 629);
    saveInChooser(QStringLiteral("Werte"));
    answerMessageBox(); // "Export completed successfully"
    const QString workbook = documents() + QStringLiteral("/Werte.xlsx");
    ASSERT_TRUE(QFileInfo::exists(workbook));
    const QJsonObject cells = readWorkbook(workbook).value(QStringLiteral("cells")).toObject();
    EXPECT_EQ(cells.value(QStringLiteral("J1")).toString(), QStringLiteral("Name: Ann Example"));
    EXPECT_EQ(cells.value(QStringLiteral("B2")).toDouble(), 98);

    // ---- a name of no file: the chooser has closed on it, so the program says so and asks again
    at(638, 593);
    saveInChooser(QStringLiteral(".pdf "));
    answerMessageBox();
    const QString again = waitForChooser();
    ASSERT_FALSE(again.isEmpty());
    x.key(QStringLiteral("Escape"));
    waitGone(again);
    EXPECT_EQ(
        QDir(documents()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        QStringList({QStringLiteral("Bericht.pdf"), QStringLiteral("Sicherung.sqlite"), QStringLiteral("Werte.xlsx")}));

    // ---- Cancel: the window answers again
    at(797, 557);
    const QString cancelled = waitForChooser();
    ASSERT_FALSE(cancelled.isEmpty());
    x.key(QStringLiteral("Escape"));
    waitGone(cancelled);
    waitUntilInputIsTaken();
    typeInto(672, 689, QStringLiteral("Bea Beispiel"));

    // ---- a signal while the chooser is open
    at(638, 629);
    ASSERT_FALSE(waitForChooser().isEmpty());
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(kEndsWithinMs)) << "the program did not end; " << windows();
    std::cout << "SIGTERM with GTK's chooser open: the program ended " << clock.elapsed() << " ms after it\n";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << programOutput();
    EXPECT_EQ(program.exitCode(), 0) << programOutput();
    EXPECT_EQ(readFile(dataFile()), QByteArray("Bea Beispiel\t7\t3\t1960")) << programOutput();
    EXPECT_EQ(integrity(store()), QStringLiteral("ok"));
    EXPECT_EQ(storedReadings(store()), rows);
}

// A desktop session whose manager (XSMP) the program joins: the test's own session manager.
class EndToEndInASession : public EndToEnd {
protected:
    e2e::SessionManager manager;

    void SetUp() override {
        EndToEnd::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        if (!manager.ok()) {
            if (mustRun())
                FAIL() << manager.why().toStdString() << " (CI=true: the end-to-end run must run)";
            GTEST_SKIP() << manager.why().toStdString();
        }
    }

    void session(QProcessEnvironment& environment) const override {
        environment.insert(QStringLiteral("SESSION_MANAGER"), manager.address());
        environment.insert(QStringLiteral("ICEAUTHORITY"), manager.authority());
    }

    // Waits for a condition while the session manager reads what the program sends.
    bool waitInSession(const std::function<bool()>& condition) {
        return e2e::waitFor([&] {
            manager.process(20);
            return condition();
        });
    }

    // Starts the program as start() does, the session manager answering it meanwhile: the
    // program joins the session before it shows its window, and waits for the answers.
    void startInSession() {
        launch();
        ASSERT_TRUE(waitInSession([this] { return manager.registered() || program.waitForFinished(0); }));
        ASSERT_TRUE(manager.registered()) << "the program did not join the session; " << programOutput();
        ASSERT_TRUE(waitInSession([this] {
            for (const QString& window : x.visibleWindows(QStringLiteral("^Tidemark$"))) {
                const QList<int> size = x.windowSize(window);
                if (size.size() == 2 && size[0] == 867 && size[1] >= 750) {
                    mainWindow = window;
                    menuBarHeight = size[1] - 750;
                    return true;
                }
            }
            return false;
        })) << "no main window; "
            << windows() << "; " << programOutput();
    }

    // The window named like pattern that has the focus, once one has, read while the session
    // manager reads on.
    QString focusedInSession(const QString& pattern) {
        QString found;
        waitInSession([&] {
            const QString focused = x.focusedWindow();
            found = focused != mainWindow && x.visibleWindows(pattern).contains(focused) ? focused : QString();
            return !found.isEmpty();
        });
        return found;
    }
};

// At a checkpoint the program asks about the reading being typed, and Cancel keeps it for Done;
// the session manager's Die then ends the program at once, asking nothing, with the name written
// and the reading typed after given up.
TEST_F(EndToEndInASession, TheSessionsDieEndsTheProgramUnaskedAndACheckpointKeepsTheReading) {
    startInSession();
    typePerson();
    segment(1); // New
    typeInto(576, 315, QStringLiteral("205"));
    waitUntilInputIsTaken();

    // ---- a checkpoint: the question, Cancel (its default), and the reading stays
    manager.saveYourself(false);
    const QString question = focusedInSession(QStringLiteral("^Unsaved Changes$"));
    ASSERT_FALSE(question.isEmpty()) << "no question at the checkpoint; " << windows() << "; " << programOutput();
    EXPECT_TRUE(manager.interactionAsked());
    x.key(QStringLiteral("Escape"));
    ASSERT_TRUE(waitInSession([this] { return manager.saveDone(); })) << windows();
    EXPECT_FALSE(manager.saveSucceeded()); // the person chose to stay with the reading
    EXPECT_EQ(readFile(dataFile()), QByteArray("Ann Example\t7\t3\t1960"));
    segment(3); // Done
    ASSERT_TRUE(waitInSession([this] { return readingsNow(store()).size() == 1; })) << programOutput();

    // ---- a reading typed, then the session's Die
    segment(1);
    typeInto(576, 315, QStringLiteral("206"));
    waitUntilInputIsTaken();
    QElapsedTimer clock;
    clock.start();
    manager.die();
    ASSERT_TRUE(waitInSession([this] { return program.waitForFinished(0); }))
        << "the program did not end at the Die; " << windows() << "; " << programOutput();
    std::cout << "the session manager's Die: the program ended " << clock.elapsed() << " ms after it\n";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << programOutput();
    EXPECT_EQ(program.exitCode(), 0) << programOutput();
    EXPECT_EQ(readFile(dataFile()), QByteArray("Ann Example\t7\t3\t1960"));
    const QList<QStringList> rows = storedReadings(store());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][1], QStringLiteral("205"));
}

// A GNOME session whose programs choose their files through the desktop portal, as a program in
// a sandbox does, or one told to (QT_QPA_PLATFORMTHEME=xdgdesktopportal): the portal's own
// process shows GTK's chooser, and the program only hears the name chosen.
class EndToEndThroughThePortal : public EndToEndOnADesktop {
protected:
    QString desktop() const override { return QStringLiteral("GNOME"); }

    QString lacking() const override {
        if (!hasQtTheme(QStringLiteral("libqxdgdesktopportal.so")))
            return QStringLiteral("Qt's portal theme is needed (Debian package qt6-xdgdesktopportal-platformtheme)");
        for (const char* service : {"xdg-desktop-portal", "xdg-desktop-portal-gtk"})
            if (!QFileInfo::exists(QStringLiteral("/usr/libexec/") + QLatin1String(service)))
                return QStringLiteral("the desktop portal is needed (Debian package %1)").arg(QLatin1String(service));
        return {};
    }

    void session(QProcessEnvironment& environment) const override {
        EndToEndOnADesktop::session(environment);
        environment.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("xdgdesktopportal"));
    }

    // GTK's chooser, shown by the portal, not by the program.
    QString waitForChooser() override {
        const QString chooser = EndToEndOnADesktop::waitForChooser();
        if (!chooser.isEmpty()) {
            EXPECT_EQ(role(chooser), QStringLiteral("GtkFileChooserDialog")) << "the save dialog is not GTK's chooser";
            EXPECT_NE(x.xdotool({QStringLiteral("getwindowpid"), chooser}).toLongLong(), program.processId())
                << "the chooser is the program's own, not the portal's";
        }
        return chooser;
    }
};

// Each save through the portal offers its own name, whatever the save before it was saved as, and
// after a click on Cancel the name typed is the name saved; each file is read back.
TEST_F(EndToEndThroughThePortal, EachSaveOffersItsOwnNameAndSavesTheNameTyped) {
    const std::string rows = aReadingStored();
    ASSERT_FALSE(HasFailure());

    // ---- a PDF report saved as AAA, shown in the viewer; the main window back in front
    at(638, 593);
    saveInChooser(QStringLiteral("AAA"));
    expectReportShown(documents() + QStringLiteral("/AAA.pdf"));
    ASSERT_FALSE(HasFailure());

    // ---- Backup Data offers "Tidemark.sqlite", not the PDF's name: Return saves the backup so
    at(797, 557);
    const QString chooser = waitForChooser();
    ASSERT_FALSE(chooser.isEmpty());
    x.key(QStringLiteral("Return"));
    waitGone(chooser);
    answerMessageBox(); // "Data is backed up."
    EXPECT_EQ(documentFiles(), "AAA.pdf Tidemark.sqlite") << "the save before offered its name again";
    EXPECT_EQ(backedUp(documents() + QStringLiteral("/Tidemark.sqlite")), rows);

    // ---- saves around a cancelled one; GTK's Cancel is left of Save at the bottom right
    backupsAroundACancelledOne(rows, 140, 26);
}

// A person's Plasma session: Qt shows KDE's own file dialog there, through Plasma's Qt theme
// (plasma-integration), in the program's own process.
class EndToEndInAPlasmaSession : public EndToEndOnADesktop {
protected:
    QString desktop() const override { return QStringLiteral("KDE"); }

    // scripts/deps installs it where the release packages it.
    QString unavailable() const override {
        if (!hasQtTheme(QStringLiteral("KDEPlasmaPlatformTheme6.so")))
            return QStringLiteral("Plasma's Qt 6 theme is needed (Debian package plasma-integration, for Qt 6 from "
                                  "Debian 13 on; Debian 12's is for Qt 5)");
        return {};
    }

    void session(QProcessEnvironment& environment) const override {
        EndToEndOnADesktop::session(environment);
        environment.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("kde"));
    }
};

// After KDE's dialog was closed with a click on Cancel, the next save saves the name typed; a
// workbook and a PDF then each get their own type, and a name ending in it in capitals is kept.
// Each file is read back.
TEST_F(EndToEndInAPlasmaSession, ASaveAfterACancelClickSavesTheNameTyped) {
    const std::string rows = aReadingStored();
    ASSERT_FALSE(HasFailure());

    // KDE's Cancel is the rightmost button at the bottom.
    backupsAroundACancelledOne(rows, 50, 25);

    at(638, 629); // Export To Excel
    saveInChooser(QStringLiteral("W1"));
    answerMessageBox(); // "Export completed successfully"
    const QString workbook = documents() + QStringLiteral("/W1.xlsx");
    ASSERT_TRUE(QFileInfo::exists(workbook)) << documentFiles();
    EXPECT_EQ(readWorkbook(workbook).value(QStringLiteral("cells")).toObject().value(QStringLiteral("B2")).toDouble(),
              98);

    at(638, 593); // Report To PDF
    saveInChooser(QStringLiteral("R1"));
    expectReportShown(documents() + QStringLiteral("/R1.pdf"));
    ASSERT_FALSE(HasFailure());

    // KDE's dialog added its type's extension to a name ending in it in capitals: REPORT.PDF was
    // written as REPORT.PDF.pdf.
    at(638, 593);
    saveInChooser(QStringLiteral("REPORT.PDF"));
    expectReportShown(documents() + QStringLiteral("/REPORT.PDF"));
    EXPECT_FALSE(QFileInfo::exists(documents() + QStringLiteral("/REPORT.PDF.pdf"))) << documentFiles();
}

// Report To PDF saves the name it offers with one Return in GTK's chooser, and a name typed with
// a dot of its own gets its type's extension in each save.
TEST_F(EndToEndInAGnomeSession, TheNameOfferedSavesWithOneReturnAndADottedNameGetsItsExtension) {
    offeredAndDottedNames();
}

// The same through the desktop portal's chooser.
TEST_F(EndToEndThroughThePortal, TheNameOfferedSavesWithOneReturnAndADottedNameGetsItsExtension) {
    offeredAndDottedNames();
}
