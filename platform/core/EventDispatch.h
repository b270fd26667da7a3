#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

// What the application does with an error that no handler caught. The desktop application
// installs one that logs the error and shows it in a message box; until then it is logged.
using UnhandledErrorHandler = std::function<void(const QString& description)>;
void setUnhandledErrorHandler(UnhandledErrorHandler handler);

// Describes the exception (kind and message) and hands it to the unhandled-error handler.
void reportUnhandled(std::exception_ptr error) noexcept;
QString describeException(std::exception_ptr error);

// Every event the platform raises into program code goes through here, so an exception
// never crosses Qt's event loop.
template <class F> void dispatchEvent(F&& f) noexcept {
    try {
        std::forward<F>(f)();
    } catch (...) {
        reportUnhandled(std::current_exception());
    }
}

// The same for events with a result: the fallback is returned when the handler failed.
template <class R, class F> R dispatchEvent(R fallback, F&& f) noexcept {
    try {
        return std::forward<F>(f)();
    } catch (...) {
        reportUnhandled(std::current_exception());
        return fallback;
    }
}

} // namespace platform
