#pragma once

#include <QList>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform {

// The signals by which a desktop session, a shutdown or a terminal ends a program (SIGTERM,
// SIGHUP, SIGINT), turned into an event raised from the event loop: the program then ends as
// its own Exit ends it, rather than at once with its work unsaved. The signal handler only
// writes the signal's number to a socket that the event loop watches, so whatever the program
// is doing when a signal comes (a file half written) runs to its end first; a second signal
// is one more event, never a cut.
//
// One instance at a time; it takes the signals while it lives and gives back the handlers it
// found when it goes.
class TerminationSignals {
public:
    TerminationSignals();
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Raised from the event loop once for each signal received, with the signal's number.
    std::function<void(int signalNumber)> Received;

    static QList<int> handledSignals();

private:
    void readPending();

    int m_readEnd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace platform
