#pragma once

namespace platform {

// What the desktop session asks of the program when the session ends (a logout or shutdown):
// whether the program may still ask the user anything, and a way to stop the session's end.
// The Qt session manager is one; tests make their own.
class SessionEndRequest {
public:
    virtual ~SessionEndRequest() = default;
    // True when the program may ask the user now; the session waits meanwhile.
    virtual bool allowsInteraction() = 0;
    // Done asking: the session goes on.
    virtual void release() = 0;
    // Stops the session's end: the user chose to stay.
    virtual void cancel() = 0;
};

} // namespace platform
