#pragma once

#include "windows/secondary/TextWindow.h"

namespace platform {
class DesktopTextArea;
class DesktopBevelButton;
} // namespace platform

// The usage-terms window: the program's terms of use as a fixed text. Made visible when it is
// created; its OK button closes it, so the next use makes a new one with the text built anew.
class winLicense : public TextWindow {
public:
    winLicense();

    platform::DesktopTextArea* txtLicense = nullptr;
    platform::DesktopBevelButton* btnOK = nullptr;

    void btnOK_Pressed(platform::DesktopBevelButton* sender);
    void winLicense_Opening();

    // The 22 lines of the terms, joined by line ends, without one after the last.
    static QString termsText(const QString& programName);
};

// The single live instance, made (and shown) on first use and after it has been closed.
winLicense* winLicense();
