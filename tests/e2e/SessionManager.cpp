#include "SessionManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

#include <X11/ICE/ICElib.h>
#include <X11/ICE/ICEutil.h>
#include <X11/SM/SMlib.h>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// How long a new connection has for its set-up (the program sends its side at once).
constexpr std::chrono::seconds kSetUpTime{5};

} // namespace

struct SessionManager::State {
    IceListenObj* listeners = nullptr;
    int listenerCount = 0;
    IceConn ice = nullptr;
    SmsConn client = nullptr;
    // Connections whose set-up has not completed, each closed at its deadline: a client that
    // connects and says nothing keeps no one else waiting.
    struct Pending {
        IceConn connection;
        Clock::time_point deadline;
    };
    std::vector<Pending> pending;
    QString address;
    QString why;
    // The ICE authority file with the session's cookie, in a folder only this account can enter.
    QTemporaryDir authorityFolder;
    QString authority;
    // libICE keeps its local sockets in this fixed folder, made on the first listen; one the
    // test made is taken away again, as a session would have made it.
    bool madeSocketFolder = false;
    bool ok = false;
    bool registered = false;
    bool saveDone = false;
    bool saveSucceeded = false;
    bool interactionAsked = false;

    void accept(IceListenObj listener);
    // Takes the next message of a pending connection: false once it is accepted or closed.
    bool setUp(IceConn connection);
    void dropConnection();
    bool requireCookie(const std::vector<IceListenObj>& local);
};

namespace {

const QString kSocketFolder = QStringLiteral("/tmp/.ICE-unix");

// Every account on the machine can reach the local socket: only a program presenting the
// session's cookie joins.
Bool noHost(char*) {
    return False;
}

bool isLocal(IceListenObj listener) {
    char* id = IceGetListenConnectionString(listener);
    const bool local = id && QLatin1String(id).startsWith(QLatin1String("local/"));
    std::free(id);
    return local;
}

// libICE's own handlers end the process on a broken connection; a program that ends is what
// the test waits for, and a broken connection is dropped where it is found.
void ignoreIoError(IceConn) {}
void ignoreError(IceConn, Bool, int, unsigned long, int, int, IcePointer) {}

SessionManager::State* managerOf(SmPointer data) {
    return static_cast<SessionManager::State*>(data);
}

Status newClient(SmsConn sms, SmPointer self, unsigned long* mask, SmsCallbacks* callbacks, char**);

} // namespace

SessionManager::SessionManager() : d(std::make_unique<State>()) {
    IceSetIOErrorHandler(ignoreIoError);
    IceSetErrorHandler(ignoreError);
    char error[256] = {};
    if (!SmsInitialize(const_cast<char*>("Tidemark tests"), const_cast<char*>("1.0"), newClient, d.get(), noHost,
                       sizeof error, error)) {
        d->why = QStringLiteral("the session protocol could not be set up: ") + QString::fromLocal8Bit(error);
        return;
    }
    // libICE listens on TCP on every address as well, where any host could reach the session; the
    // program joins through the local socket. Its transport layer (xtrans), which it exports
    // though no header declares it, keeps a protocol from being listened on; looked up here, so
    // that a libICE without it fails this alone, saying so, rather than the build.
    using NoListen = int (*)(const char*);
    const auto noListen = reinterpret_cast<NoListen>(::dlsym(RTLD_DEFAULT, "_IceTransNoListen"));
    if (!noListen || noListen("tcp") != 0) {
        d->why = QStringLiteral("libICE cannot be kept from listening on TCP (_IceTransNoListen)");
        return;
    }
    d->madeSocketFolder = !QFileInfo::exists(kSocketFolder);
    if (!IceListenForConnections(&d->listenerCount, &d->listeners, sizeof error, error) || d->listenerCount == 0) {
        d->why = QStringLiteral("no socket to listen on: ") + QString::fromLocal8Bit(error);
        return;
    }
    std::vector<IceListenObj> local;
    for (int i = 0; i < d->listenerCount; ++i) {
        IceSetHostBasedAuthProc(d->listeners[i], noHost);
        if (isLocal(d->listeners[i]))
            local.push_back(d->listeners[i]);
    }
    if (local.empty()) {
        d->why = QStringLiteral("no local socket to listen on");
        return;
    }
    if (!d->requireCookie(local))
        return;
    char* ids = IceComposeNetworkIdList(int(local.size()), local.data());
    d->address = QString::fromLocal8Bit(ids);
    std::free(ids);
    d->ok = true;
}

// A fresh cookie for both the connection (ICE) and the session protocol (XSMP) on each local
// socket, as session managers set them up: kept by libICE to check what clients present, and
// written to the authority file the program is given (ICEAUTHORITY), where libSM finds it.
bool SessionManager::State::requireCookie(const std::vector<IceListenObj>& local) {
    if (!authorityFolder.isValid()) {
        why = QStringLiteral("no private folder for the session's cookie: ") + authorityFolder.errorString();
        return false;
    }
    QByteArray cookie(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(cookie.data()),
                                         reinterpret_cast<quint32*>(cookie.data() + cookie.size()));
    authority = authorityFolder.filePath(QStringLiteral("ICEauthority"));
    const int fd = ::open(QFile::encodeName(authority).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    FILE* stream = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!stream) {
        why = QStringLiteral("cannot write the session's cookie: ") + QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    bool written = true;
    for (IceListenObj listener : local) {
        char* id = IceGetListenConnectionString(listener);
        for (const char* protocol : {"ICE", "XSMP"}) {
            IceAuthDataEntry entry{const_cast<char*>(protocol), id, const_cast<char*>("MIT-MAGIC-COOKIE-1"),
                                   static_cast<unsigned short>(cookie.size()), cookie.data()};
            IceSetPaAuthData(1, &entry);
            IceAuthFileEntry fileEntry{
                entry.protocol_name, 0, nullptr, entry.network_id, entry.auth_name, entry.auth_data_length,
                entry.auth_data};
            written = written && IceWriteAuthFileEntry(stream, &fileEntry);
        }
        std::free(id);
    }
    written = std::fclose(stream) == 0 && written;
    if (!written) {
        why = QStringLiteral("cannot write the session's cookie to ") + authority;
        return false;
    }
    return true;
}

SessionManager::~SessionManager() {
    for (const State::Pending& waiting : d->pending)
        IceCloseConnection(waiting.connection);
    d->dropConnection();
    if (d->listeners)
        IceFreeListenObjs(d->listenerCount, d->listeners);
    if (d->madeSocketFolder)
        QDir().rmdir(kSocketFolder); // only while empty: another program's socket keeps it
}

namespace {

Status newClient(SmsConn sms, SmPointer self, unsigned long* mask, SmsCallbacks* callbacks, char**) {
    managerOf(self)->client = sms;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
            SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
            SmsGetPropertiesProcMask;
    callbacks->register_client.manager_data = self;
    callbacks->register_client.callback = [](SmsConn conn, SmPointer data, char* previousId) -> Status {
        std::free(previousId);
        char* id = SmsGenerateClientID(conn);
        const Status status = SmsRegisterClientReply(conn, id);
        std::free(id);
        managerOf(data)->registered = true;
        return status;
    };
    callbacks->interact_request.manager_data = self;
    callbacks->interact_request.callback = [](SmsConn conn, SmPointer data, int) {
        managerOf(data)->interactionAsked = true;
        SmsInteract(conn);
    };
    callbacks->interact_done.manager_data = self;
    callbacks->interact_done.callback = [](SmsConn, SmPointer, Bool) {};
    callbacks->save_yourself_request.manager_data = self;
    callbacks->save_yourself_request.callback = [](SmsConn, SmPointer, int, Bool, int, Bool, Bool) {};
    callbacks->save_yourself_phase2_request.manager_data = self;
    callbacks->save_yourself_phase2_request.callback = [](SmsConn conn, SmPointer) { SmsSaveYourselfPhase2(conn); };
    callbacks->save_yourself_done.manager_data = self;
    callbacks->save_yourself_done.callback = [](SmsConn conn, SmPointer data, Bool success) {
        SessionManager::State* manager = managerOf(data);
        manager->saveDone = true;
        manager->saveSucceeded = success;
        SmsSaveComplete(conn);
    };
    callbacks->close_connection.manager_data = self;
    callbacks->close_connection.callback = [](SmsConn, SmPointer, int count, char** reasons) {
        SmFreeReasons(count, reasons);
    };
    callbacks->set_properties.manager_data = self;
    callbacks->set_properties.callback = [](SmsConn, SmPointer, int count, SmProp** properties) {
        for (int i = 0; i < count; ++i)
            SmFreeProperty(properties[i]);
        std::free(properties);
    };
    callbacks->delete_properties.manager_data = self;
    callbacks->delete_properties.callback = [](SmsConn, SmPointer, int count, char** names) {
        for (int i = 0; i < count; ++i)
            std::free(names[i]);
        std::free(names);
    };
    callbacks->get_properties.manager_data = self;
    callbacks->get_properties.callback = [](SmsConn conn, SmPointer) { SmsReturnProperties(conn, 0, nullptr); };
    return 1;
}

} // namespace

namespace {

// A read that waits longer than this fails (0: never), so that a client that stops in the middle
// of a message of its set-up holds no read of libICE's either.
void limitReads(IceConn connection, std::chrono::seconds limit) {
    const timeval time{static_cast<time_t>(limit.count()), 0};
    ::setsockopt(IceConnectionNumber(connection), SOL_SOCKET, SO_RCVTIMEO, &time, sizeof time);
}

} // namespace

void SessionManager::State::accept(IceListenObj listener) {
    IceAcceptStatus status = IceAcceptSuccess;
    IceConn connection = IceAcceptConnection(listener, &status);
    if (!connection || status != IceAcceptSuccess)
        return;
    limitReads(connection, kSetUpTime);
    pending.push_back({connection, Clock::now() + kSetUpTime});
}

bool SessionManager::State::setUp(IceConn connection) {
    const bool broken = IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError;
    const IceConnectStatus status = IceConnectionStatus(connection);
    if (!broken && status == IceConnectPending)
        return true;
    if (broken || status != IceConnectAccepted) {
        IceCloseConnection(connection);
        return false;
    }
    limitReads(connection, std::chrono::seconds{0});
    dropConnection();
    ice = connection;
    return false;
}

void SessionManager::State::dropConnection() {
    if (client) {
        SmsCleanUp(client);
        client = nullptr;
    }
    if (ice) {
        IceSetShutdownNegotiation(ice, False);
        IceCloseConnection(ice);
        ice = nullptr;
    }
}

bool SessionManager::ok() const {
    return d->ok;
}
QString SessionManager::why() const {
    return d->why;
}
QString SessionManager::address() const {
    return d->address;
}
QString SessionManager::authority() const {
    return d->authority;
}
bool SessionManager::registered() const {
    return d->client && d->registered;
}
bool SessionManager::saveDone() const {
    return d->saveDone;
}
bool SessionManager::saveSucceeded() const {
    return d->saveSucceeded;
}
bool SessionManager::interactionAsked() const {
    return d->interactionAsked;
}

void SessionManager::process(int timeoutMs) {
    // The first deadline of a pending set-up ends the wait too.
    const Clock::time_point now = Clock::now();
    for (const State::Pending& waiting : d->pending) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(waiting.deadline - now).count();
        if (timeoutMs < 0 || left < timeoutMs)
            timeoutMs = int(std::max<long long>(left, 0));
    }
    std::vector<pollfd> fds;
    for (int i = 0; i < d->listenerCount; ++i)
        fds.push_back({IceGetListenConnectionNumber(d->listeners[i]), POLLIN, 0});
    const std::vector<State::Pending> pending = std::move(d->pending);
    d->pending.clear();
    for (const State::Pending& waiting : pending)
        fds.push_back({IceConnectionNumber(waiting.connection), POLLIN, 0});
    const IceConn polled = d->ice;
    if (polled)
        fds.push_back({IceConnectionNumber(polled), POLLIN, 0});
    const int ready = ::poll(fds.data(), fds.size(), timeoutMs);
    const Clock::time_point after = Clock::now();
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const State::Pending& waiting = pending[i];
        if (ready > 0 && fds[std::size_t(d->listenerCount) + i].revents) {
            if (d->setUp(waiting.connection))
                d->pending.push_back(waiting);
        } else if (after >= waiting.deadline) {
            IceCloseConnection(waiting.connection);
        } else {
            d->pending.push_back(waiting);
        }
    }
    if (ready <= 0)
        return;
    for (int i = 0; i < d->listenerCount; ++i)
        if (fds[std::size_t(i)].revents & POLLIN)
            d->accept(d->listeners[i]);
    if (polled && polled == d->ice && fds.back().revents) {
        if (IceProcessMessages(d->ice, nullptr, nullptr) == IceProcessMessagesIOError)
            d->dropConnection();
    }
}

void SessionManager::saveYourself(bool shutdown) {
    d->saveDone = d->saveSucceeded = d->interactionAsked = false;
    if (d->client)
        SmsSaveYourself(d->client, SmSaveBoth, shutdown ? True : False, SmInteractStyleAny, False);
}

void SessionManager::die() {
    if (d->client)
        SmsDie(d->client);
}

} // namespace e2e
