#include "app/Startup.h"

#include "app/FileTypeGroups.h"
#include "app/Tidemark.h"
#include "windows/main/Window1.h"

#include "platform/core/EventDispatch.h"

#include <QHash>

#include <exception>
#include <memory>

int runTidemark() {
    std::unique_ptr<Tidemark> app;
    try {
        // High-resolution display support is always on in Qt 6; nothing to switch on here.
        FileTypeGroup1::Init();
        FileTypeGroup2::Init();
        FileTypeGroup3::Init();
        app = std::make_unique<Tidemark>();
    } catch (...) {
        // Nothing of the program can run without its application object: report and end.
        platform::reportUnhandled(std::current_exception());
        return 1;
    }

    Tidemark* application = app.get();
    application->DefaultWindow = [application]() -> platform::DesktopWindow* {
        if (!application->storeReady())
            return nullptr; // Opening could not make the store and has asked to quit
        return Window1();
    };
    const int exitCode = application->Run();
    return application->storeReady() ? exitCode : 1;
}

void prepareProcess() {
    // On x86 processors with VAES and AVX-512, Qt 6.4 hashes strings under a random seed with
    // a routine that leaves the upper halves of the vector registers in use, and all the SSE
    // code that runs after it (SQLite, much of Qt) then runs up to twice as slow. Without a
    // seed Qt hashes with its plain routine. The program hashes only its own and the user's
    // data, so it does not need the seed's protection against crafted keys.
    QHashSeed::setDeterministicGlobalSeed();
}
