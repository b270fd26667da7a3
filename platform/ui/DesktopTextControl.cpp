#include "platform/ui/DesktopTextControl.h"

#include <QApplication>
#include <QWidget>

namespace platform {

void DesktopTextControl::handleTextChanged() {
    if (TextChanged)
        TextChanged();
}

void DesktopTextControl::applyColours() {
    QWidget* editor = widget();
    if (!editor)
        return;
    const QPalette standard = QApplication::palette(editor);
    QPalette palette = editor->palette();
    const QColor background = ReadOnly() ? standard.color(QPalette::Disabled, QPalette::Base) : m_ownBackground;
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base,
                         background.isValid() ? background : standard.color(group, QPalette::Base));
        palette.setColor(group, QPalette::Text,
                         m_ownText.isValid() ? m_ownText : standard.color(group, QPalette::Text));
    }
    // The disabled look is the style's own, whatever colours the control was given.
    palette.setColor(QPalette::Disabled, QPalette::Base, standard.color(QPalette::Disabled, QPalette::Base));
    palette.setColor(QPalette::Disabled, QPalette::Text, standard.color(QPalette::Disabled, QPalette::Text));
    editor->setPalette(palette);
}

} // namespace platform
