#pragma once

#include <QString>

#include <memory>

namespace e2e {

// A desktop session's manager of the test's own, for one program: it speaks XSMP (libSM over
// ICE) on a socket of its own, lets in only a client with the session's cookie, takes the
// program's connection and registers it, and asks what a session asks at a checkpoint or a
// logout (save yourself, allowing interaction), and then die.
// It reads what the program sends only while process() runs; the interaction the program asks
// for is granted at once. One per test process (libSM registers the protocol once). libSM's
// headers stay in the source file: their Status and Bool macros break Qt's headers.
class SessionManager {
public:
    SessionManager();
    ~SessionManager();
    SessionManager(const SessionManager&) = delete;
    SessionManager& operator=(const SessionManager&) = delete;

    // False, with the reason, when it could not listen.
    bool ok() const;
    QString why() const;
    // What SESSION_MANAGER holds for a program to find it, and what ICEAUTHORITY holds for it
    // to get in: only a program with the session's cookie joins.
    QString address() const;
    QString authority() const;

    // Takes new connections and reads the messages that have come, waiting at most timeoutMs for
    // the first.
    void process(int timeoutMs = 0);

    // The program has registered as a client.
    bool registered() const;
    // Asks the program to save itself: a checkpoint (shutdown false) or a logout (true), the
    // program allowed to ask the person.
    void saveYourself(bool shutdown);
    // The program's answer to the last saveYourself: done, and whether it succeeded (false when
    // the person chose to stay); whether it asked for interaction.
    bool saveDone() const;
    bool saveSucceeded() const;
    bool interactionAsked() const;
    // The session has ended: the program is to end now.
    void die();

    struct State;

private:
    std::unique_ptr<State> d;
};

} // namespace e2e
