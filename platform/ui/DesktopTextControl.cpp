#include "platform/ui/DesktopTextControl.h"

#include "platform/graphics/Contrast.h"
#include "platform/ui/WindowPalette.h"

#include <QApplication>
#include <QWidget>

namespace platform {

void DesktopTextControl::handleTextChanged() {
    if (TextChanged)
        TextChanged();
}

void DesktopTextControl::SetReadOnly(bool readOnly) {
    applyReadOnly(readOnly);
    applyColours();
}

void DesktopTextControl::SetTextAlignment(TextAlignments alignment) {
    m_alignment = alignment;
    applyAlignment(horizontalAlignment(alignment));
}

void DesktopTextControl::SetBackgroundColor(const QColor& color) {
    m_ownBackground = color;
    applyColours();
}

void DesktopTextControl::SetTextColor(const QColor& color) {
    m_ownText = color;
    applyColours();
}

void DesktopTextControl::applyColours() {
    QWidget* editor = widget();
    if (!editor)
        return;
    // The window may give its controls a palette of its own (a light one under a dark desktop):
    // the colours the control falls back on are the ones it would inherit there.
    const QPalette standard =
        editor->parentWidget() ? editor->parentWidget()->palette() : QApplication::palette(editor);
    QPalette palette = editor->palette();
    const QColor background = ReadOnly() ? standard.color(QPalette::Disabled, QPalette::Base) : m_ownBackground;
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        const QColor base = background.isValid() ? background : standard.color(group, QPalette::Base);
        // A read-only control shows the style's background, on which its own text may not read.
        const bool ownTextReads =
            m_ownText.isValid() && (!ReadOnly() || contrastRatio(m_ownText, base) >= MinimumTextContrast);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::Text, ownTextReads ? m_ownText : standard.color(group, QPalette::Text));
    }
    // The disabled look is the window's, whatever colours the control was given.
    WindowPalette::inheritDisabledColours(palette);
    editor->setPalette(palette);
}

} // namespace platform
