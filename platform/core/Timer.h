#pragma once

#include <QObject>
#include <functional>

namespace platform {

class Timer {
public:
    // Runs action once from the event loop after delayMs milliseconds. With a context,
    // the call is dropped when the context object is gone by then. Errors in the action
    // go to the unhandled-error handling.
    static void CallLater(int delayMs, std::function<void()> action, const QObject* context = nullptr);
};

} // namespace platform
