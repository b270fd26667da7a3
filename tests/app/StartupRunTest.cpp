// The whole start: the application object, Opening, the main window as the default window
// and the event loop, ended from the File menu.
#include "app/MainMenuBar.h"
#include "app/Startup.h"
#include "binding/commands/EditingButton.h"
#include "binding/commands/SearchField.h"
#include "binding/controls/NumberField.h"
#include "windows/main/Window1.h"

#include "platform/core/Timer.h"
#include "platform/ui/DesktopApplication.h"
#include "platform/ui/DesktopButton.h"
#include "platform/ui/DesktopCustomButton.h"
#include "platform/ui/DesktopDateControl.h"
#include "platform/ui/DesktopTextField.h"
#include "platform/ui/DesktopWindow.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScriptedDialogResponder.h"
#include "platform/ui/SessionEndRequest.h"
#include "support/TempHome.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/DataFolder.h"

namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QByteArray storedReadings(const QString& store) {
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {store, QStringLiteral("SELECT Reading FROM Readings")});
    return sqlite.waitForFinished(10000) ? sqlite.readAllStandardOutput().trimmed() : QByteArray("<sqlite3 failed>");
}

void pressSegment(class Window1* window, int segment) { // 1 New, 3 Edit/Done
    QTest::mouseClick(window->EditingButton1->widget(), Qt::LeftButton, {},
                      window->EditingButton1->segmentRect(segment).center());
}

void typeInto(platform::DesktopUIControl* field, const QString& text) {
    field->widget()->setFocus();
    QTest::keyClicks(field->widget(), text);
}

// The main window once its list is filled, or nullptr when it did not come.
class Window1* readyWindow() {
    class Window1* window = Window1();
    if (!window->Visible() || !QTest::qWaitFor([window] { return !window->SearchReadings->Hint().isEmpty(); }, 5000))
        return nullptr;
    return window;
}

// A name and a date of birth typed in this run, and optionally a reading typed but not saved.
void typePersonAndReading(class Window1* window, bool withReading) {
    typeInto(window->txtName, QStringLiteral("Bea"));
    window->dteDOB->SetDay(5);
    window->dteDOB->SetMonth(3);
    window->dteDOB->SetYear(2000);
    if (withReading) {
        pressSegment(window, 1);
        typeInto(window->numReading, QStringLiteral("205"));
    }
}

class ScriptedSessionEnd : public platform::SessionEndRequest {
public:
    explicit ScriptedSessionEnd(bool mayAsk) : m_mayAsk(mayAsk) {}
    bool allowsInteraction() override { return m_mayAsk; }
    void release() override { released = true; }
    void cancel() override { cancelled = true; }
    bool released = false;
    bool cancelled = false;

private:
    bool m_mayAsk;
};

const QString kOrdinaryExplanation = QStringLiteral("If you continue, your changes will not be saved.");
const QString kSessionExplanation =
    QStringLiteral("If you continue, your changes stay here unsaved, and they are lost if the session ends.");

} // namespace

// Qt's X11 session management as far as the Die goes (Qt 6.4's xcb platform): it reads the
// session manager's messages when the socket notifier of its connection, a child of its
// QSmSocketReceiver, is activated, and hands the Die on within that activation as a spontaneous
// Quit sent to the application. QCoreApplication::quit() sends such a Quit too, from anywhere.
class QSmSocketReceiver : public QObject {
    Q_OBJECT
public:
    QSmSocketReceiver() {
        m_ok = ::socketpair(AF_UNIX, SOCK_STREAM, 0, m_sockets) == 0;
        if (!m_ok)
            return;
        auto* notifier = new QSocketNotifier(m_sockets[0], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            char message = 0;
            if (::read(m_sockets[0], &message, 1) != 1)
                return;
            m_delivered = true;
            QEvent quit(QEvent::Quit);
            QSpontaneKeyEvent::setSpontaneous(&quit);
            QCoreApplication::instance()->notify(QCoreApplication::instance(), &quit);
        });
    }
    ~QSmSocketReceiver() override {
        if (m_ok) {
            ::close(m_sockets[0]);
            ::close(m_sockets[1]);
        }
    }
    // The session manager sends its Die; true once it has been handed on.
    bool die() {
        if (!m_ok || ::write(m_sockets[1], "d", 1) != 1)
            return false;
        return QTest::qWaitFor([this] { return m_delivered; }, 5000);
    }

private:
    int m_sockets[2] = {-1, -1};
    bool m_ok = false;
    bool m_delivered = false;
};

namespace {

void sessionManagerDie() {
    QSmSocketReceiver sessionManagement;
    EXPECT_TRUE(sessionManagement.die());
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
    qsizetype questionsAfterCancel = -1;
    bool openAfterCancel = false, editingAfterCancel = false;
    QString readingAfterCancel;
    platform::Timer::CallLater(0, [&] {
        class Window1* window = readyWindow();
        if (!window)
            return;
        pressSegment(window, 1);
        typeInto(window->numReading, QStringLiteral("205"));
        typeInto(window->txtName, QStringLiteral("Bea"));
        quit();
        questionsAfterCancel = responder.shown.size();
        openAfterCancel = !window->isClosed() && window->Visible();
        editingAfterCancel = window->isEditing();
        readingAfterCancel = window->numReading->Text();

        pressSegment(window, 3); // Done saves the reading
        pressSegment(window, 1); // a second one, typed and then given up on the way out
        typeInto(window->numReading, QStringLiteral("300"));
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
    EXPECT_EQ(storedReadings(home.storePath()), QByteArray("205"));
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

// A logout, shutdown or Ctrl+C ends the program as File > Exit does, without asking: the name
// and date of birth of this run reach the data file, a reading still being typed is given up.
TEST(StartupRun, ATerminationSignalEndsAsExitWithoutAsking) {
    struct Case {
        int signalNumber;
        bool withReading;
        int signalsSent;
    };
    const Case cases[] = {{SIGTERM, false, 1}, {SIGHUP, false, 1}, {SIGINT, true, 1}, {SIGTERM, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.signalNumber << (c.withReading ? " with a reading" : "")
                                        << " sent " << c.signalsSent << " times");
        testsupport::TempHome home;
        platform::ScriptedDialogResponder responder;
        platform::ScopedResponder scope(responder);
        bool typed = false;
        platform::Timer::CallLater(0, [&] {
            class Window1* window = readyWindow();
            if (!window)
                return;
            typePersonAndReading(window, c.withReading);
            typed = true;
            for (int i = 0; i < c.signalsSent; ++i)
                std::raise(c.signalNumber);
        });
        const int exitCode = runTidemark();

        ASSERT_TRUE(typed);
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(readFile(home.dataFolder() + QStringLiteral("/Tidemark.dta")), QByteArray("Bea\t5\t3\t2000"));
        EXPECT_EQ(storedReadings(home.storePath()), QByteArray());
        EXPECT_TRUE(responder.shown.isEmpty()) << responder.messageBoxTexts().join(' ').toStdString();
        EXPECT_EQ(QDir(home.dataFolder()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({QStringLiteral("Tidemark.dta"), QStringLiteral("Tidemark.sqlite")}));
    }
}

// Whatever dialog is open when the signal comes, the program ends as from the main window: the
// data file written, the store whole. Qt's own dialogs are shown here (offscreen), as the program
// shows them; the last case is a dialog whose loop has ended while it stays modal and hidden,
// as a desktop's file chooser that was refused its name once left one, which kept the end waiting
// on it forever.
TEST(StartupRun, ATerminationSignalEndsTheProgramWhateverDialogIsOpen) {
    struct Case {
        const char* name;
        int signalNumber;
        std::function<void(class Window1*)> open; // opens a dialog, or leaves one modal
        const char* dialogClass;                  // the modal dialog the signal comes over
        QByteArray readings = {};                 // stored before it opened
    };
    const auto clickOn = [](platform::DesktopUIControl* control) {
        QTest::mouseClick(control->widget(), Qt::LeftButton, {}, control->widget()->rect().center());
    };
    const Case cases[] = {
        {"the save dialog", SIGTERM, [&](class Window1* window) { clickOn(window->btnBackupData); }, "QFileDialog"},
        {"a message box", SIGINT, [](class Window1*) { platform::MessageBox(QStringLiteral("Data is backed up.")); },
         "QMessageBox"},
        {"the print dialog", SIGHUP,
         [&](class Window1* window) {
             pressSegment(window, 1); // New: a report needs a reading
             typeInto(window->numReading, QStringLiteral("120"));
             pressSegment(window, 3); // Done
             clickOn(window->btnPrintReport);
         },
         "QPrintDialog", "120"},
        {"a dialog left modal and hidden", SIGTERM,
         [](class Window1* window) {
             auto* left = new QDialog(window->widget());
             left->setAttribute(Qt::WA_DontShowOnScreen);
             left->setWindowModality(Qt::ApplicationModal);
             left->show();
             left->setWindowModality(Qt::NonModal);
             left->hide();
         },
         "QDialog"},
    };
    // The program's own dialogs, not a test's answers: the signal must reach through them.
    platform::QtDialogResponder qtDialogs;
    const platform::ScopedResponder shown(qtDialogs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempHome home;
        bool signalled = false;
        QString over; // the class of the modal dialog when the signal was sent
        // Sent from inside the dialog's own loop once the dialog is up.
        QTimer whileOpen;
        whileOpen.setInterval(0);
        QObject::connect(&whileOpen, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
                whileOpen.stop();
                signalled = true;
                over = QString::fromLatin1(modal->metaObject()->className());
                std::raise(c.signalNumber);
            }
        });
        platform::Timer::CallLater(0, [&] {
            class Window1* window = readyWindow();
            if (!window)
                return;
            typePersonAndReading(window, false);
            whileOpen.start();
            c.open(window);
            if (!signalled && QApplication::activeModalWidget()) {
                whileOpen.stop();
                signalled = true;
                over = QString::fromLatin1(QApplication::activeModalWidget()->metaObject()->className());
                std::raise(c.signalNumber);
            }
        });
        // An end that never comes fails the case rather than the whole run.
        QTimer noEnd;
        noEnd.setSingleShot(true);
        QObject::connect(&noEnd, &QTimer::timeout, [] { QCoreApplication::exit(3); });
        noEnd.start(20000);
        const int exitCode = runTidemark();

        ASSERT_TRUE(signalled);
        EXPECT_EQ(over.toStdString(), c.dialogClass);
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(readFile(home.dataFolder() + QStringLiteral("/Tidemark.dta")), QByteArray("Bea\t5\t3\t2000"));
        EXPECT_EQ(storedReadings(home.storePath()), c.readings);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// The session's request for the data comes alike at a checkpoint, after which the program goes
// on, and at a logout: it writes the name and date of birth and leaves the reading being typed in
// the form, whatever the person answers. Where the session lets the program ask, the
// unsaved-changes question comes and Cancel stops the session's end. After a checkpoint Done then
// saves the reading; after a logout the session's Die ends the program as a signal does, asking
// nothing and giving the reading up.
TEST(StartupRun, TheSessionsRequestKeepsTheDataAndTheTypedReading) {
    using platform::MessageDialogButton;
    enum class Then { Done, Die };
    struct Case {
        const char* name;
        bool mayAsk;
        std::deque<MessageDialogButton> answers;
        Then then;
        bool expectCancelled;
        qsizetype expectQuestions;
    };
    const Case cases[] = {
        {"checkpoint, may not ask", false, {}, Then::Done, false, 0},
        {"checkpoint, Continue", true, {MessageDialogButton::Action}, Then::Done, false, 1},
        {"checkpoint or logout, Cancel", true, {MessageDialogButton::Cancel}, Then::Done, true, 1},
        {"logout, may not ask", false, {}, Then::Die, false, 0},
        {"logout, Continue", true, {MessageDialogButton::Action}, Then::Die, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempHome home;
        platform::ScriptedDialogResponder responder;
        platform::ScopedResponder scope(responder);
        responder.dialogAnswers = c.answers;
        ScriptedSessionEnd request(c.mayAsk);
        bool stillOpen = false, stillEditing = false, quitting = true, endedByDie = false;
        QString readingAfter;
        qsizetype questionsAfter = -1;
        QByteArray dataFileAfter;
        platform::Timer::CallLater(0, [&] {
            class Window1* window = readyWindow();
            if (!window)
                return;
            typePersonAndReading(window, true);
            platform::DesktopApplication::instance()->sessionEnding(request);
            stillOpen = !window->isClosed() && window->Visible();
            stillEditing = stillOpen && window->isEditing();
            readingAfter = window->numReading->Text();
            quitting = platform::DesktopApplication::instance()->isQuitting();
            questionsAfter = responder.shown.size();
            dataFileAfter = readFile(home.dataFolder() + QStringLiteral("/Tidemark.dta"));
            if (c.then == Then::Die) {
                sessionManagerDie();
                endedByDie = platform::DesktopApplication::instance()->isQuitting();
                if (endedByDie)
                    return;
            } else {
                pressSegment(window, 3);
            }
            // Whatever is left asks at Exit; the answer gives it up.
            responder.dialogAnswers.push_back(MessageDialogButton::Action);
            MainMenuBar()->Child(QStringLiteral("FileMenu"))->Child(QStringLiteral("FileQuit"))->action()->trigger();
        });
        const int exitCode = runTidemark();

        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(request.cancelled, c.expectCancelled);
        EXPECT_EQ(request.released, c.mayAsk && !c.expectCancelled);
        EXPECT_TRUE(stillOpen);
        EXPECT_FALSE(quitting);
        EXPECT_TRUE(stillEditing);
        EXPECT_EQ(readingAfter, QStringLiteral("205"));
        EXPECT_EQ(questionsAfter, c.expectQuestions);
        EXPECT_EQ(dataFileAfter, QByteArray("Bea\t5\t3\t2000"));
        EXPECT_EQ(endedByDie, c.then == Then::Die);
        EXPECT_EQ(responder.shown.size(), c.expectQuestions);
        // Continue keeps the reading in the form: the question says so, true at a checkpoint
        // and at a logout alike.
        for (const auto& asked : responder.shown) {
            EXPECT_EQ(asked.dialog.title, QStringLiteral("Unsaved Changes"));
            EXPECT_EQ(asked.dialog.explanation, kSessionExplanation);
        }
        EXPECT_EQ(readFile(home.dataFolder() + QStringLiteral("/Tidemark.dta")), QByteArray("Bea\t5\t3\t2000"));
        EXPECT_EQ(storedReadings(home.storePath()), c.then == Then::Done ? QByteArray("205") : QByteArray());
    }
}

// QCoreApplication::quit() reaches the program as the session's Die does, a spontaneous Quit, but
// it is no end of the session: it asks as Exit does, with the question's own words, Cancel keeps
// the program and the reading, Continue ends it having written the name.
TEST(StartupRun, AQuitRequestThatIsNotTheSessionsDieAsksAsExitDoes) {
    for (const bool stay : {true, false}) {
        SCOPED_TRACE(stay ? "Cancel" : "Continue");
        testsupport::TempHome home;
        platform::ScriptedDialogResponder responder;
        platform::ScopedResponder scope(responder);
        responder.dialogAnswers = {stay ? platform::MessageDialogButton::Cancel
                                        : platform::MessageDialogButton::Action};
        bool openAfter = false, editingAfter = false;
        QString readingAfter;
        qsizetype questionsAfter = -1;
        platform::Timer::CallLater(0, [&] {
            class Window1* window = readyWindow();
            if (!window)
                return;
            typePersonAndReading(window, true);
            QCoreApplication::quit();
            questionsAfter = responder.shown.size();
            openAfter = !window->isClosed() && window->Visible();
            editingAfter = openAfter && window->isEditing();
            readingAfter = openAfter ? window->numReading->Text() : QString();
            if (openAfter) {
                responder.dialogAnswers.push_back(platform::MessageDialogButton::Action);
                MainMenuBar()
                    ->Child(QStringLiteral("FileMenu"))
                    ->Child(QStringLiteral("FileQuit"))
                    ->action()
                    ->trigger();
            }
        });
        QTimer noEnd;
        noEnd.setSingleShot(true);
        QObject::connect(&noEnd, &QTimer::timeout, [] { QCoreApplication::exit(3); });
        noEnd.start(20000);
        const int exitCode = runTidemark();

        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(questionsAfter, 1);
        ASSERT_FALSE(responder.shown.isEmpty());
        EXPECT_EQ(responder.shown.first().dialog.title, QStringLiteral("Unsaved Changes"));
        EXPECT_EQ(responder.shown.first().dialog.explanation, kOrdinaryExplanation);
        EXPECT_EQ(openAfter, stay);
        EXPECT_EQ(editingAfter, stay);
        EXPECT_EQ(readingAfter, stay ? QStringLiteral("205") : QString());
        EXPECT_EQ(readFile(home.dataFolder() + QStringLiteral("/Tidemark.dta")), QByteArray("Bea\t5\t3\t2000"));
        EXPECT_EQ(storedReadings(home.storePath()), QByteArray());
    }
}

#include "StartupRunTest.moc"
