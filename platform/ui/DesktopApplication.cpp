#include "platform/ui/DesktopApplication.h"

#include "platform/core/DebugLog.h"
#include "platform/core/EventDispatch.h"
#include "platform/graphics/SystemFont.h"
#include "platform/ui/DesktopMenuBar.h"
#include "platform/ui/DesktopWindow.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SessionEndRequest.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <utility>

#include <clocale>

namespace platform {

namespace {
DesktopApplication* s_instance = nullptr;

class QtSessionEndRequest : public SessionEndRequest {
public:
    explicit QtSessionEndRequest(QSessionManager& manager) : m_manager(manager) {}
    bool allowsInteraction() override { return m_manager.allowsInteraction(); }
    void release() override { m_manager.release(); }
    void cancel() override { m_manager.cancel(); }

private:
    QSessionManager& m_manager;
};

// How often an end without asking looks again whether the program is back out of a dialog.
constexpr int EndRetryMs = 10;

// The window system ending the program: on X11 the session manager's Die once the session has
// ended. Qt would close the windows as a person closes them, asking; nobody is there to answer by
// then. Qt delivers the Die as a spontaneous Quit sent to the application, but it delivers
// QCoreApplication::quit() so too, and a quit() must ask as the program's own Quit does, or a
// typed reading would be dropped unasked. What tells them apart is where the Die comes from: Qt's
// X11 session management reads the session manager's messages when the socket notifier of its
// connection (a child of its QSmSocketReceiver) is activated, and hands the Die over at once,
// within that activation, with no other event between the two. So a spontaneous Quit is the Die
// only when the event just before it was that notifier's activation.
class SessionDieWatcher : public QObject {
public:
    SessionDieWatcher(QObject* parent, std::function<void()> onDie, std::function<void()> onQuit)
        : QObject(parent), m_onDie(std::move(onDie)), m_onQuit(std::move(onQuit)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool afterSessionMessage = std::exchange(m_inSessionMessage, false);
        if (event->type() == QEvent::SockAct) {
            m_inSessionMessage = isSessionConnection(watched);
            return false;
        }
        if (event->type() != QEvent::Quit || !event->spontaneous() || watched != QCoreApplication::instance())
            return false;
        if (afterSessionMessage)
            m_onDie();
        else
            m_onQuit();
        return true;
    }

private:
    static bool isSessionConnection(QObject* watched) {
        return qobject_cast<QSocketNotifier*>(watched) && watched->parent() &&
               qstrcmp(watched->parent()->metaObject()->className(), "QSmSocketReceiver") == 0;
    }
    std::function<void()> m_onDie;
    std::function<void()> m_onQuit;
    bool m_inSessionMessage = false;
};
} // namespace

DesktopApplication::DesktopApplication() {
    s_instance = this;
    // The QApplication has set the C library's locale from the person's language (and a
    // platform theme may have done so again). As Qt advises, numbers go back to "C": the
    // libraries below write and read them in files and queries with printf and strtod, where a
    // decimal comma would turn 98.5 into 98,5 or 98. What the person sees is formatted by
    // QLocale, which takes the language from the environment and so stays theirs.
    std::setlocale(LC_NUMERIC, "C");
    QGuiApplication::setApplicationDisplayName(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    setUnhandledErrorHandler([this](const QString& description) { handleUnhandled(description); });
    QFont font = QApplication::font();
    preferColourEmoji(font);
    QApplication::setFont(font);
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
            QtSessionEndRequest request(manager);
            dispatchEvent([this, &request] { sessionEnding(request); });
        });
        // A quit() that is not the Die asks as the program's Quit does, and stops where a person stays.
        auto onDie = [this] { QuitWithoutAsking(); };
        auto onQuit = [this] { Quit(); };
        gui->installEventFilter(new SessionDieWatcher(this, onDie, onQuit));
    }
}

DesktopApplication::~DesktopApplication() {
    if (s_instance == this) {
        s_instance = nullptr;
        setUnhandledErrorHandler(nullptr);
    }
}

DesktopApplication* DesktopApplication::instance() {
    return s_instance;
}

QString DesktopApplication::Version() const {
    return QStringLiteral("%1.%2.%3").arg(MajorVersion).arg(MinorVersion).arg(BugVersion);
}

void DesktopApplication::SetIcon(const QStringList& pictureFiles) {
    QIcon icon;
    for (const QString& file : pictureFiles)
        icon.addFile(file);
    QApplication::setWindowIcon(icon);
}

QString DesktopApplication::ExecutableName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}
QString DesktopApplication::ExecutablePath() {
    return QCoreApplication::applicationFilePath();
}
QString DesktopApplication::ExecutableFolder() {
    return QCoreApplication::applicationDirPath();
}

void DesktopApplication::SetMenuBar(DesktopMenuBar* menuBar) {
    m_menuBar = menuBar;
    for (DesktopWindow* window : DesktopWindow::openWindows())
        window->SetMenuBar(menuBar);
}

QList<DesktopWindow*> DesktopApplication::Windows() const {
    return DesktopWindow::openWindows();
}

void DesktopApplication::handleUnhandled(const QString& description) {
    // The error was logged on its way here. It must not end the program, and reporting it
    // must not raise a second one.
    try {
        if (UnhandledException && UnhandledException(description))
            return;
    } catch (...) {
        DebugLog(QStringLiteral("The unhandled-error handler failed."));
    }
    try {
        MessageBox(QStringLiteral("Unhandled error: ") + description);
    } catch (...) {
    }
}

int DesktopApplication::Run() {
    if (Opening)
        dispatchEvent(Opening);
    if (m_quitting)
        return 0;
    if (DefaultWindow) {
        DesktopWindow* window = dispatchEvent<DesktopWindow*>(nullptr, [this] { return DefaultWindow(); });
        if (window)
            window->Show();
    }
    if (m_quitting)
        return 0;
    return QApplication::exec();
}

void DesktopApplication::Quit() {
    if (m_inQuit)
        return;
    m_inQuit = true;
    const QList<DesktopWindow*> windows = DesktopWindow::openWindows();
    for (DesktopWindow* window : windows) {
        if (!DesktopWindow::openWindows().contains(window) || window->m_closing || window->m_closed)
            continue;
        window->Close();
        if (!window->isClosed()) {
            m_inQuit = false;
            return;
        }
    }
    m_quitting = true;
    m_inQuit = false;
    QCoreApplication::exit(0);
}

void DesktopApplication::QuitWithoutAsking() {
    m_mayAsk = false;
    endWithoutAsking();
}

void DesktopApplication::endWithoutAsking() {
    if (m_quitting)
        return;
    // Armed before anything else: a dialog the quit itself opens (an error while a window
    // closes) runs its own event loop, and this look is what dismisses it.
    QTimer::singleShot(EndRetryMs, this, [this] { endWithoutAsking(); });
    // A dialog that is open holds the program inside its own event loop, and the code that
    // opened it goes on once it closes: it is dismissed as cancelled, and the quit runs once
    // the program is back out of it, where nothing waits on an answer any more. A hidden one
    // runs no loop and can be dismissed no further: waiting on it would hold the end forever.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    if (!m_inQuit)
        Quit();
}

void DesktopApplication::sessionEnding(SessionEndRequest& request) {
    // Qt asks the same at a checkpoint as at a logout, and the program must not end here: the
    // session manager ends it once every program has kept its data (or a signal does). Each
    // window keeps what it holds, changing nothing it shows, and asks only where the session lets
    // the program ask; once a person has chosen to stay, the windows after it keep theirs
    // without asking again.
    if (m_quitting)
        return;
    const bool mayAsk = m_mayAsk && request.allowsInteraction();
    bool stays = false;
    const QList<DesktopWindow*> windows = DesktopWindow::openWindows();
    for (DesktopWindow* window : windows) {
        if (!DesktopWindow::openWindows().contains(window) || window->isClosed() || !window->SessionEnding)
            continue;
        const bool ask = mayAsk && !stays;
        stays = dispatchEvent(false, [window, ask] { return window->SessionEnding(ask); }) || stays;
    }
    if (stays)
        request.cancel();
    else if (mayAsk)
        request.release();
}

} // namespace platform
