/*
 * Wraps a QLineEdit with a built-in clear button as a search box. The constructor wires the
 * editor's text and Return signals through dispatchEvent to the two protected handlers, and those
 * call the public callbacks when one is set. Text and Hint read and write the editor directly
 * through the edit helper.
 */
#include "platform/ui/DesktopSearchField.h"

#include "platform/core/EventDispatch.h"

#include <QLineEdit>

namespace platform {

namespace {
QLineEdit* edit(const DesktopUIControl* control) {
    return static_cast<QLineEdit*>(control->widget());
}
} // namespace

DesktopSearchField::DesktopSearchField(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : DesktopUIControl(window, name, parent) {
    auto* line = new QLineEdit();
    line->setClearButtonEnabled(true);
    // Clearing with the clear button also changes the text, so it arrives here and raises
    // TextChanged like typing does.
    QObject::connect(line, &QLineEdit::textChanged, this, [this] { dispatchEvent([this] { handleTextChanged(); }); });
    QObject::connect(line, &QLineEdit::returnPressed, this, [this] { dispatchEvent([this] { handlePressed(); }); });
    setWidget(line);
}

QString DesktopSearchField::Text() const {
    return edit(this)->text();
}

// The comparison makes sure that assigning the text already shown sets nothing.
void DesktopSearchField::SetText(const QString& text) {
    if (edit(this)->text() != text)
        edit(this)->setText(text);
}

QString DesktopSearchField::Hint() const {
    return edit(this)->placeholderText();
}
void DesktopSearchField::SetHint(const QString& hint) {
    edit(this)->setPlaceholderText(hint);
}

void DesktopSearchField::handleTextChanged() {
    if (TextChanged)
        TextChanged();
}

void DesktopSearchField::handlePressed() {
    if (Pressed)
        Pressed();
}

} // namespace platform
