#include "platform/core/TerminationSignals.h"

#include "platform/core/DebugLog.h"
#include "platform/core/EventDispatch.h"

#include <QSocketNotifier>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// Written from the signal handler, so a plain int: the socket end the handler writes to.
volatile sig_atomic_t s_writeEnd = -1;

// The signals taken, and the handlers they had before, one for each.
constexpr int TakenSignals[] = {SIGTERM, SIGHUP, SIGINT};
struct sigaction s_previous[std::size(TakenSignals)];

extern "C" void onTerminationSignal(int signalNumber) {
    // Only async-signal-safe work here: one write. errno is kept for the code the signal broke into.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(s_writeEnd, &number, 1);
    errno = savedErrno;
}

} // namespace

QList<int> TerminationSignals::handledSignals() {
    return QList<int>(std::begin(TakenSignals), std::end(TakenSignals));
}

TerminationSignals::TerminationSignals() {
    int ends[2];
    // Non-blocking both ways: the handler must never wait on a full socket (a signal storm
    // only loses repeats), and reading drains what is there without waiting.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) {
        DebugLog(QStringLiteral("Ending on a signal is not available: ") +
                 QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_readEnd = ends[0];
    s_writeEnd = ends[1];
    m_notifier = std::make_unique<QSocketNotifier>(m_readEnd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { readPending(); });

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // A system call the signal interrupts goes on, so no file operation fails half-way with EINTR.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(TakenSignals); ++i)
        ::sigaction(TakenSignals[i], &action, &s_previous[i]);
}

TerminationSignals::~TerminationSignals() {
    if (m_readEnd < 0)
        return;
    for (std::size_t i = 0; i < std::size(TakenSignals); ++i)
        ::sigaction(TakenSignals[i], &s_previous[i], nullptr);
    m_notifier.reset();
    const int writeEnd = s_writeEnd;
    s_writeEnd = -1;
    ::close(writeEnd);
    ::close(m_readEnd);
}

void TerminationSignals::readPending() {
    unsigned char numbers[16];
    ssize_t count;
    while ((count = ::read(m_readEnd, numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            if (Received)
                dispatchEvent([this, number = numbers[i]] { Received(number); });
        }
    }
}

} // namespace platform
