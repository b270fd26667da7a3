#pragma once

#include "platform/ui/DesktopWindow.h"

namespace platform {
class DesktopLabel;
class DesktopButton;
class DesktopImageViewer;
} // namespace platform

// The about window: program name, version, credits, the usage terms, the maker's site and the
// donation picture. Its OK button hides it; the texts are filled once, when it is made.
class winAbout : public platform::DesktopWindow {
public:
    winAbout();

    platform::DesktopLabel* lblProgramName = nullptr;
    platform::DesktopLabel* lblVersionNumber = nullptr;
    platform::DesktopLabel* lblCopywrite = nullptr;
    platform::DesktopButton* Button1 = nullptr;
    platform::DesktopLabel* lblLink = nullptr;
    platform::DesktopImageViewer* imgDonate = nullptr;
    platform::DesktopButton* btnLicense = nullptr;

    void Button1_Pressed(platform::DesktopButton* sender);
    bool lblLink_MouseDown(platform::DesktopLabel* sender, int x, int y);
    bool imgDonate_MouseDown(platform::DesktopImageViewer* sender, int x, int y);
    void btnLicense_Pressed(platform::DesktopButton* sender);
    void winAbout_Opening();

    // "1.8.0": major, minor and bug version in plain digits.
    static QString versionText(int major, int minor, int bug);
    // The three credit lines, joined by line ends.
    static QString creditsText();
};

// The single live instance, made (hidden) on first use and after it has been closed.
winAbout* winAbout();
