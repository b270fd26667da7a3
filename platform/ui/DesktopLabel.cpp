#include "platform/ui/DesktopLabel.h"

#include <QLabel>

namespace platform {

DesktopLabel::DesktopLabel(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : DesktopUIControl(window, name, parent) {
    auto* label = new QLabel();
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::NoFocus);
    setWidget(label);
    SetTextAlignment(TextAlignments::Default);
}

QString DesktopLabel::Text() const {
    return static_cast<QLabel*>(widget())->text();
}
void DesktopLabel::SetText(const QString& text) {
    static_cast<QLabel*>(widget())->setText(text);
}

void DesktopLabel::SetTextAlignment(TextAlignments alignment) {
    m_alignment = alignment;
    auto* label = static_cast<QLabel*>(widget());
    label->setAlignment(horizontalAlignment(alignment) | (label->wordWrap() ? Qt::AlignTop : Qt::AlignVCenter));
}

bool DesktopLabel::Multiline() const {
    return static_cast<QLabel*>(widget())->wordWrap();
}

void DesktopLabel::SetMultiline(bool multiline) {
    static_cast<QLabel*>(widget())->setWordWrap(multiline);
    SetTextAlignment(m_alignment);
}

bool DesktopLabel::Selectable() const {
    return static_cast<QLabel*>(widget())->textInteractionFlags() & Qt::TextSelectableByMouse;
}

void DesktopLabel::SetSelectable(bool selectable) {
    static_cast<QLabel*>(widget())->setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse
                                                                       : Qt::NoTextInteraction);
}

} // namespace platform
