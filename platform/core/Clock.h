#pragma once

#include <QDate>
#include <QDateTime>

namespace platform {

// The program's one source of the current time, settable by tests.
class Clock {
public:
    static QDateTime Now();
    static QDate Today() { return Now().date(); }
    static void setFixedNow(const QDateTime& now); // tests only
    static void clearFixedNow();
};

} // namespace platform
