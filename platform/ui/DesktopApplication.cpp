#include "platform/ui/DesktopApplication.h"

#include "platform/core/DebugLog.h"
#include "platform/core/EventDispatch.h"
#include "platform/ui/DesktopMenuBar.h"
#include "platform/ui/DesktopWindow.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

namespace platform {

namespace {
DesktopApplication* s_instance = nullptr;
}

DesktopApplication::DesktopApplication() {
    s_instance = this;
    QGuiApplication::setApplicationDisplayName(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    setUnhandledErrorHandler([this](const QString& description) { handleUnhandled(description); });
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

} // namespace platform
