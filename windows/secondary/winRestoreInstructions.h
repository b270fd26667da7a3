#pragma once

#include "windows/secondary/TextWindow.h"

namespace platform {
class DesktopTextArea;
class DesktopButton;
} // namespace platform

// Tells the user how to restore a backup by hand and shows the store's full path, which Copy
// Path puts on the clipboard. Made visible when it is created; OK closes it.
class winRestoreInstructions : public TextWindow {
public:
    winRestoreInstructions();

    platform::DesktopTextArea* TextArea1 = nullptr;
    platform::DesktopButton* btnCopyPath = nullptr;
    platform::DesktopButton* btnOk = nullptr;

    void btnCopyPath_Pressed(platform::DesktopButton* sender);
    void btnOk_Pressed(platform::DesktopButton* sender);
    void winRestoreInstructions_Opening();

    // The store's full native path, looked up at the moment of the call.
    static QString storePath();
};

// The single live instance, made (and shown) on first use and after it has been closed.
winRestoreInstructions* winRestoreInstructions();
