#pragma once

#include <QColor>
#include <QList>
#include <QPalette>

namespace platform {

// The colours a window's content area is drawn in.
//
// A window follows the desktop's palette where its texts read on the colours the window and
// its controls fix, and otherwise takes the program's own light palette (as under a dark
// desktop theme, whose light text would vanish on a fixed light background). Either way the
// texts of controls that take no input (a saved reading shown while browsing) read at the
// least text contrast on what they stand on, and stay greyer than editable text.
class WindowPalette {
public:
    // A text colour a control fixes, and the background it stands on: a colour the control
    // fixes too, or else the role of the window's palette behind it.
    struct FixedText {
        QColor text;
        QColor background; // invalid: backgroundRole's colour
        QPalette::ColorRole backgroundRole = QPalette::Window;
    };

    // The palette for a window with the background colour (invalid: none fixed) and fixed
    // texts, under the desktop's palette. ownColours tells whether the window's palette is its
    // own (fixed background or light palette) rather than the desktop's.
    static QPalette forWindow(const QPalette& desktop, const QColor& background, const QList<FixedText>& fixedTexts,
                              bool* ownColours);

    // The light palette the program's windows were drawn in.
    static QPalette light();

    // Makes every disabled text of the palette read on the background it is drawn on: text on
    // base, window text on window, button text on button. A text that reads already is kept;
    // one that does not is taken towards the palette's own enabled text, only as far as
    // needed, so it stays greyer than that.
    static void makeDisabledTextsReadable(QPalette& palette);

    // Makes the selected item's text (a list's selected row, a calendar's chosen day) read on
    // its highlight in every colour group: the text is kept, and a highlight it does not read
    // on is taken darker or lighter, only as far as needed.
    static void makeSelectionReadable(QPalette& palette);

    // Takes the disabled colours out of a control's own palette, so that the control shows the
    // window's disabled look, whichever palette the window takes and whenever it takes it.
    static void inheritDisabledColours(QPalette& palette);
};

} // namespace platform
