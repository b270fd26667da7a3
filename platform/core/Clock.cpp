/*
 * Keeps an optional fixed time that Now returns in place of the system clock.
 */
#include "platform/core/Clock.h"

namespace platform {

namespace {
QDateTime& fixedNow() {
    static QDateTime value;
    return value;
}
} // namespace

QDateTime Clock::Now() {
    return fixedNow().isValid() ? fixedNow() : QDateTime::currentDateTime();
}
void Clock::setFixedNow(const QDateTime& now) {
    fixedNow() = now;
}
void Clock::clearFixedNow() {
    // An invalid time means none is fixed.
    fixedNow() = QDateTime();
}

} // namespace platform
