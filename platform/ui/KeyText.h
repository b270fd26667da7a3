#pragma once

#include <QString>

class QKeyEvent;

namespace platform {

// The text a key press is given to KeyDown as: the typed character, or a control character
// for the special keys (8 backspace, 9 tab, 13 return, 27 escape, 28 to 31 the arrows, 127
// delete, 1 home, 4 end, 11 page up, 12 page down). Empty for keys that type nothing and for
// command keys (pressed with Ctrl, Alt or Meta).
QString keyText(const QKeyEvent& event);

} // namespace platform
