#pragma once

#include "platform/ui/DesktopWindow.h"

namespace platform {
class DesktopTextArea;
} // namespace platform

// What the usage-terms and restore-instructions windows share: a resizable window on the main
// screen whose text stands in a text area across its top, above a row of buttons.
class TextWindow : public platform::DesktopWindow {
protected:
    // titleBarButtons: the close, minimize and maximize buttons, all or none.
    TextWindow(const QString& title, int width, int height, bool titleBarButtons);

    // The text area at the window's top left, growing with the window: black on white in the
    // system font at fontSize points, bordered, its lines wrapped at its width, a vertical
    // scroll bar, and Tab moving the focus on.
    platform::DesktopTextArea* makeTextArea(const QString& name, int width, int height, double fontSize);
};
