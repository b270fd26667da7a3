/*
 * Maps a key event to the text KeyDown receives. Command modifiers are tested first, then the
 * special keys by key code, and only after that the event's own text, with lone control characters
 * filtered out.
 */
#include "platform/ui/KeyText.h"

#include <QKeyEvent>

namespace platform {

QString keyText(const QKeyEvent& event) {
    // Tested before the switch, so Ctrl+Left or Alt+Return also give nothing.
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
        return {};
    auto code = [](int c) { return QString(QChar(c)); };
    switch (event.key()) {
    case Qt::Key_Backspace:
        return code(8);
    case Qt::Key_Tab:
    // Shift+Tab arrives as Backtab and gives the same code as Tab.
    case Qt::Key_Backtab:
        return code(9);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return code(13);
    case Qt::Key_Escape:
        return code(27);
    case Qt::Key_Left:
        return code(28);
    case Qt::Key_Right:
        return code(29);
    case Qt::Key_Up:
        return code(30);
    case Qt::Key_Down:
        return code(31);
    case Qt::Key_Delete:
        return code(127);
    case Qt::Key_Home:
        return code(1);
    case Qt::Key_End:
        return code(4);
    case Qt::Key_PageUp:
        return code(11);
    case Qt::Key_PageDown:
        return code(12);
    default:
        break;
    }
    const QString text = event.text();
    // A single character below 32 is a control character the switch does not map, so it is
    // dropped; longer text passes unchanged.
    if (text.isEmpty() || (text.size() == 1 && text.at(0).unicode() < 32))
        return {};
    return text;
}

} // namespace platform
