#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

class DesktopMenuBar;
class DesktopWindow;
class SessionEndRequest;

// The application object base. The program makes exactly one subclass instance after the
// QApplication exists. Run() raises Opening, then shows the default window (made through the
// DefaultWindow factory) and runs the event loop until Quit. Making it puts the C library's
// numbers back to the "C" locale (a decimal point in every language).
//
// Unhandled errors: every event goes through dispatchEvent; what escapes reaches
// UnhandledException (return true when handled), else the error is logged and shown in a
// message box ("Unhandled error: " and the error's kind and message) and the program goes on.
class DesktopApplication : public QObject {
    Q_OBJECT
public:
    DesktopApplication();
    ~DesktopApplication() override;

    // The one instance, or nullptr before it is made.
    static DesktopApplication* instance();

    // Version data.
    int MajorVersion = 0;
    int MinorVersion = 0;
    int BugVersion = 0;
    int NonReleaseVersion = 0;
    enum class StageCodes { Development = 0, Alpha = 1, Beta = 2, Final = 3 };
    StageCodes StageCode = StageCodes::Final;
    QString LongVersion;
    QString PackageInfo;
    QString Version() const; // "1.8.0"

    // The program's icon, shown by every window and by the desktop's task switcher: one picture
    // file per size, all of one image drawn for each size.
    void SetIcon(const QStringList& pictureFiles);

    // The executable's file name as shown to the user ("Tidemark" here, "Tidemark.exe" on
    // Windows), its full native path, and its folder.
    static QString ExecutableName();
    static QString ExecutablePath();
    static QString ExecutableFolder();

    // The application's menu bar; every window shows it (a window made later too).
    DesktopMenuBar* MenuBar() const { return m_menuBar; }
    void SetMenuBar(DesktopMenuBar* menuBar);

    // The open windows, front-most first.
    QList<DesktopWindow*> Windows() const;

    std::function<void()> Opening;
    std::function<bool(const QString& description)> UnhandledException;
    // Makes the default window when start-up ends (may return an existing instance).
    std::function<DesktopWindow*()> DefaultWindow;

    // Raises Opening, shows the default window and runs the event loop; the exit code.
    int Run();
    // Closes every open window (a window whose Closing refuses stops the quit) and ends the
    // event loop with exit code 0. QCoreApplication::quit() comes here too.
    void Quit();
    // True once Quit has closed the windows and ended the event loop.
    bool isQuitting() const { return m_quitting; }

    // Quits as Quit does, but asks nobody anything: for an end the user is not there to answer
    // (a signal, a session that may not ask). A window's Closing reads mayAsk() and goes on as
    // if the user had chosen to continue; a dialog that is open then is dismissed as cancelled,
    // and the quit follows once the program is back out of it.
    void QuitWithoutAsking();
    // False from QuitWithoutAsking on.
    bool mayAsk() const { return m_mayAsk; }

    // The desktop session asks the program to keep its data, at a checkpoint or at a logout (it
    // does not say which): every open window's SessionEnding keeps what the window holds without
    // changing what it shows, asking the person only where the session lets the program ask, and
    // a window where the person chose to stay cancels the session's end. The program goes on
    // running; after a logout the session manager's Die (and only the Die, not another request
    // to quit) ends it as QuitWithoutAsking does. The Qt session manager's commit-data request
    // comes here.
    void sessionEnding(SessionEndRequest& request);

private:
    void handleUnhandled(const QString& description);
    void endWithoutAsking();
    DesktopMenuBar* m_menuBar = nullptr;
    bool m_quitting = false;
    bool m_inQuit = false;
    bool m_mayAsk = true;
};

} // namespace platform
