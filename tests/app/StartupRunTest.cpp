// The whole start: the application object, Opening, the main window as the default window
// and the event loop, ended from the File menu.
#include "app/MainMenuBar.h"
#include "app/Startup.h"
#include "binding/commands/EditingButton.h"
#include "binding/commands/SearchField.h"
#include "binding/controls/NumberField.h"
#include "windows/main/Window1.h"

#include "platform/core/Timer.h"
#include "platform/ui/DesktopDateControl.h"
#include "platform/ui/DesktopTextField.h"
#include "platform/ui/DesktopWindow.h"
#include "platform/ui/ScriptedDialogResponder.h"
#include "support/TempHome.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "app/DataFolder.h"

namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(StartupRun, ExitFromTheFileMenuClosesTheMainWindowWhichWritesTheDataFile) {
    testsupport::TempHome home;
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scope(responder);
    QDir().mkpath(home.dataFolder());
    {
        QFile file(home.dataFolder() + QStringLiteral("/Tidemark.dta"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Ann\t7\t3\t1960");
    }

    bool windowWasShown = false;
    qsizetype windowCount = 0;
    platform::Timer::CallLater(0, [&] {
        // Opening made the main window to fill it from the data file; the default window is
        // that same window, not a second one.
        windowCount = platform::DesktopWindow::openWindows().size();
        class Window1* window = Window1();
        windowWasShown = window->Visible();
        window->txtName->SetText(QString());
        QTest::keyClicks(window->txtName->widget(), QStringLiteral("Bea"));
        MainMenuBar()->Child(QStringLiteral("FileMenu"))->Child(QStringLiteral("FileQuit"))->action()->trigger();
    });
    const int exitCode = runTidemark();

    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(windowWasShown);
    EXPECT_EQ(windowCount, 1);
    EXPECT_EQ(readFile(home.dataFolder() + QStringLiteral("/Tidemark.dta")), QByteArray("Bea\t7\t3\t1960"));
    EXPECT_TRUE(responder.shown.isEmpty()) << responder.messageBoxTexts().join(' ').toStdString();
}

TEST(StartupRun, ExitWithATypedReadingAsksAndCancelKeepsTheProgramRunning) {
    testsupport::TempHome home;
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scope(responder);
    // Cancel the first question; continue the second.
    responder.dialogAnswers = {platform::MessageDialogButton::Cancel, platform::MessageDialogButton::Action};

    const auto quit = [] {
        MainMenuBar()->Child(QStringLiteral("FileMenu"))->Child(QStringLiteral("FileQuit"))->action()->trigger();
    };
    const auto press = [](class Window1* window, int segment) { // 1 New, 3 Edit/Done
        QTest::mouseClick(window->EditingButton1->widget(), Qt::LeftButton, {},
                          window->EditingButton1->segmentRect(segment).center());
    };
    const auto type = [](platform::DesktopUIControl* field, const QString& text) {
        field->widget()->setFocus();
        QTest::keyClicks(field->widget(), text);
    };
    qsizetype questionsAfterCancel = -1;
    bool openAfterCancel = false, editingAfterCancel = false;
    QString readingAfterCancel;
    platform::Timer::CallLater(0, [&] {
        class Window1* window = Window1();
        if (!window->Visible() ||
            !QTest::qWaitFor([window] { return !window->SearchReadings->Hint().isEmpty(); }, 5000))
            return;
        press(window, 1);
        type(window->numReading, QStringLiteral("205"));
        type(window->txtName, QStringLiteral("Bea"));
        quit();
        questionsAfterCancel = responder.shown.size();
        openAfterCancel = !window->isClosed() && window->Visible();
        editingAfterCancel = window->isEditing();
        readingAfterCancel = window->numReading->Text();

        press(window, 3); // Done saves the reading
        press(window, 1); // a second one, typed and then given up on the way out
        type(window->numReading, QStringLiteral("300"));
        quit();
    });
    const int exitCode = runTidemark();

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(questionsAfterCancel, 1);
    EXPECT_TRUE(openAfterCancel);
    EXPECT_TRUE(editingAfterCancel);
    EXPECT_EQ(readingAfterCancel, QStringLiteral("205"));
    ASSERT_EQ(responder.shown.size(), 2);
    for (const auto& asked : responder.shown)
        EXPECT_EQ(asked.dialog.title, QStringLiteral("Unsaved Changes"));
    EXPECT_TRUE(readFile(home.dataFolder() + QStringLiteral("/Tidemark.dta")).startsWith("Bea\t"));
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {home.storePath(), QStringLiteral("SELECT Reading FROM Readings")});
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    EXPECT_EQ(sqlite.readAllStandardOutput().trimmed(), QByteArray("205"));
}

TEST(StartupRun, WithoutATemplateTheProgramEndsBeforeAnyWindowCanCreateAnEmptyStore) {
    testsupport::TempHome home;
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scope(responder);
    QTemporaryDir emptyResources;
    TidemarkFiles::setResourcesFolderForTesting(platform::FolderItem(emptyResources.path()));

    const int exitCode = runTidemark();
    TidemarkFiles::setResourcesFolderForTesting({});

    EXPECT_NE(exitCode, 0);
    EXPECT_EQ(responder.messageBoxTexts().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(home.storePath()));
    EXPECT_TRUE(platform::DesktopWindow::openWindows().isEmpty());
}
