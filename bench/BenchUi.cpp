/*
 * Drives the program's windows for the benchmarks. One scripted dialog responder, set once by
 * main(), is shared through responder(). MainWindowSession owns the application object and holds
 * the main window. open() makes both and waits in waitForFilledList until the list is filled.
 * close(), which the destructor also calls, deletes every window before the application object
 * goes. The input helpers click and type through Qt's test functions, so the widgets get the same
 * events a user's input makes.
 */
#include "BenchUi.h"

#include "Scenario.h"

#include "app/Tidemark.h"
#include "binding/commands/EditingButton.h"
#include "binding/commands/QueryRowsListBox.h"
#include "binding/connection/TableConnection.h"
#include "windows/main/Window1.h"

#include "platform/ui/DesktopWindow.h"
#include "platform/ui/ScriptedDialogResponder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace bench {

namespace {
platform::ScriptedDialogResponder* s_responder = nullptr;
}

platform::ScriptedDialogResponder& responder() {
    // Null until setResponder runs; main() sets it before any benchmark.
    return *s_responder;
}
void setResponder(platform::ScriptedDialogResponder* responder) {
    s_responder = responder;
}

void waitForFilledList(class Window1* window) {
    bool filled = false;
    bool timedOut = false;
    // The callback captures this function's locals by reference, so it is cleared after the loop,
    // before they go out of scope. A later search would otherwise write through dangling
    // references.
    window->ReadingsConnection->Opening = [&filled] { filled = true; };
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&timedOut] { timedOut = true; });
    guard.start(60000);
    // WaitForMoreEvents sleeps until an event arrives. The guard's timeout is such an event, so
    // the loop ends after a minute even if no search runs.
    while (!filled && !timedOut)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window->ReadingsConnection->Opening = nullptr;
    expect(filled, QStringLiteral("the main window's list was not filled within a minute"));
    // The list shows its new rows at the next turn of the event loop.
    QCoreApplication::processEvents();
}

MainWindowSession::MainWindowSession() = default;
MainWindowSession::~MainWindowSession() {
    close();
}

void MainWindowSession::open() {
    m_app = std::make_unique<Tidemark>();
    m_window = ::Window1();
    m_window->Show();
    waitForFilledList(m_window);
}

void MainWindowSession::close() {
    // Windows are deleted before the application object, so none outlives it. A second call finds
    // nothing left to do, which lets the destructor call this after an explicit close.
    deleteAllWindows();
    m_window = nullptr;
    m_app.reset();
}

class Window1* MainWindowSession::window() const {
    return m_window;
}

void MainWindowSession::pressSegment(int index) {
    // Clicks the centre of the segment's rectangle, so the click falls on that segment.
    QTest::mouseClick(m_window->EditingButton1->widget(), Qt::LeftButton, {},
                      m_window->EditingButton1->segmentRect(index).center());
}

// Returns the control's widget when it is a line edit. Otherwise it returns the widget's first
// line-edit child, the editor inside a compound widget, and failing that the widget itself.
QWidget* editorOf(platform::DesktopUIControl* control) {
    if (auto* edit = qobject_cast<QLineEdit*>(control->widget()))
        return edit;
    if (auto* edit = control->widget()->findChild<QLineEdit*>())
        return edit;
    return control->widget();
}

void MainWindowSession::typeInto(platform::DesktopUIControl* control, const QString& text) {
    QWidget* editor = editorOf(control);
    editor->setFocus();
    // Selecting all first makes the typed text replace the field's contents. Other editors receive
    // the keys at their cursor.
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->selectAll();
    QTest::keyClicks(editor, text);
}

void deleteAllWindows() {
    // Held as guarded pointers because deleting one window can delete others and change the open
    // list. A pointer to a window already deleted reads as null, and deleting null does nothing.
    QList<QPointer<platform::DesktopWindow>> windows;
    for (platform::DesktopWindow* window : platform::DesktopWindow::openWindows())
        windows.append(window);
    for (const QPointer<platform::DesktopWindow>& window : windows)
        delete window.data();
    // Runs the deletions still queued, such as those posted with deleteLater, so those windows are
    // gone when this returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace bench
