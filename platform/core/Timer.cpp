/*
 * Schedules a one-shot QTimer callback that runs the action through dispatchEvent.
 */
#include "platform/core/Timer.h"

#include "platform/core/EventDispatch.h"

#include <QCoreApplication>
#include <QTimer>

namespace platform {

void Timer::CallLater(int delayMs, std::function<void()> action, const QObject* context) {
    // Without a context, the application object receives the call, so it lives as long as the
    // application.
    const QObject* receiver = context ? context : QCoreApplication::instance();
    QTimer::singleShot(delayMs, receiver, [action = std::move(action)]() { dispatchEvent(action); });
}

} // namespace platform
