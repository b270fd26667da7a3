// The whole start: the application object, Opening, the main window as the default window
// and the event loop, ended from the File menu.
#include "app/MainMenuBar.h"
#include "app/Startup.h"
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
