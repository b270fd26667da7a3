#pragma once

#include <QString>
#include <memory>

class QWidget;
class Tidemark;
class Window1;

namespace platform {
class DesktopUIControl;
class ScriptedDialogResponder;
} // namespace platform

// Driving the program's windows from the benchmarks the way the tests do: real widgets, input
// through Qt's test helpers, every dialog answered by the scripted responder.
namespace bench {

// The responder main() installed for the whole run.
platform::ScriptedDialogResponder& responder();
void setResponder(platform::ScriptedDialogResponder* responder);

// Runs the event loop until the main window's table connection has run its first search (it
// fills the list from a deferred call), then lets the list paint. Throws after 60 s.
void waitForFilledList(class Window1* window);

// The application object and its main window, opened on the store already in place and shown
// with its list filled.
class MainWindowSession {
public:
    MainWindowSession();
    ~MainWindowSession();
    MainWindowSession(const MainWindowSession&) = delete;
    MainWindowSession& operator=(const MainWindowSession&) = delete;

    void open();
    void close();
    class Window1* window() const;

    // Segments of the editing button: 0 Delete, 1 New, 2 Undo, 3 Edit/Done.
    void pressSegment(int index);
    // Replaces the text of a field by typing.
    void typeInto(platform::DesktopUIControl* control, const QString& text);

private:
    std::unique_ptr<Tidemark> m_app;
    class Window1* m_window = nullptr;
};

// The line edit a text-like control types into.
QWidget* editorOf(platform::DesktopUIControl* control);

// Deletes every open window and lets Qt finish deleting them.
void deleteAllWindows();

} // namespace bench
