#pragma once

#include "platform/ui/DesktopWindow.h"

#include <QPointer>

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

// The single live instance of the text window W held in slot. A text window is visible when it is
// made: a new one is shown at once, one already there is left as it is.
template <class W> W* shownTextWindow(QPointer<W>& slot) {
    const bool made = slot.isNull() || slot->isClosed();
    W* window = platform::implicitInstance(slot);
    if (made)
        window->Show();
    return window;
}
