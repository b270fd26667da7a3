#pragma once

class QScrollArea;
class QWidget;

namespace platform {

// Where a window first shows. It is placed once, when it first shows; after that it stays
// where the person or the window manager puts it, and nothing moves or resizes it again.
class WindowPlacement {
public:
    // frame: the top-level widget. scroller: the scroll area of a window whose content scrolls
    // (nullptr: none); such a window, and one that can be resized, is shrunk as far as needed
    // to lie within the screen's available area, title bar included. centred: the window is
    // centred on the primary screen, its title bar on the screen however large it is;
    // otherwise the window manager places it.
    static void fitAndCentre(QWidget* frame, QScrollArea* scroller, bool centred);
};

} // namespace platform
