/*
 * Wraps a QLineEdit as a single-line text control. The editor's textChanged signal goes through
 * dispatchEvent to handleTextChanged, so typing and assignment raise TextChanged the same way. The
 * selection accessors translate between QLineEdit's cursor-and-selection model and the control's
 * start-and-length pair. A maximum length of 0 is stored in the editor as NoLimit and is
 * translated back to 0 when read.
 */
#include "platform/ui/DesktopTextField.h"

#include "platform/core/EventDispatch.h"

#include <QApplication>
#include <QLineEdit>

#include <limits>

namespace platform {

namespace {
// What "no limit" (0) sets as QLineEdit's maximum length.
constexpr int NoLimit = std::numeric_limits<int>::max();

QLineEdit* edit(const DesktopUIControl* control) {
    return static_cast<QLineEdit*>(control->widget());
}
} // namespace

DesktopTextField::DesktopTextField(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : DesktopTextControl(window, name, parent) {
    auto* line = new QLineEdit();
    // Qt cuts text at 32,767 characters unless told otherwise; a field without a limit keeps
    // whatever is typed or loaded into it.
    line->setMaxLength(NoLimit);
    QObject::connect(line, &QLineEdit::textChanged, this, [this] { dispatchEvent([this] { handleTextChanged(); }); });
    setWidget(line);
}

QString DesktopTextField::Text() const {
    return edit(this)->text();
}

void DesktopTextField::SetText(const QString& text) {
    // The comparison makes sure that assigning the text already shown leaves the editor untouched.
    if (edit(this)->text() != text)
        edit(this)->setText(text);
}

bool DesktopTextField::ReadOnly() const {
    return edit(this)->isReadOnly();
}
void DesktopTextField::applyReadOnly(bool readOnly) {
    edit(this)->setReadOnly(readOnly);
}

void DesktopTextField::applyAlignment(Qt::Alignment horizontal) {
    // AlignVCenter is always added, so changing the horizontal alignment keeps the single line
    // vertically centred.
    edit(this)->setAlignment(horizontal | Qt::AlignVCenter);
}

int DesktopTextField::SelectionStart() const {
    // With no selection, QLineEdit's selectionStart is -1, so the insertion point is reported
    // instead. A caret at 4 gives 4.
    return edit(this)->hasSelectedText() ? edit(this)->selectionStart() : edit(this)->cursorPosition();
}

void DesktopTextField::SetSelectionStart(int start) {
    edit(this)->setCursorPosition(start);
}

int DesktopTextField::SelectionLength() const {
    return int(edit(this)->selectedText().size());
}

void DesktopTextField::SetSelectionLength(int length) {
    // The start is taken first, because setCursorPosition and setSelection both move the caret. A
    // length of 0 or less collapses to a caret at that start. Start 2 with length 3 selects
    // characters 2 to 4.
    const int start = SelectionStart();
    if (length <= 0)
        edit(this)->setCursorPosition(start);
    else
        edit(this)->setSelection(start, length);
}

QString DesktopTextField::SelectedText() const {
    return edit(this)->selectedText();
}
void DesktopTextField::SelectAll() {
    edit(this)->selectAll();
}

QString DesktopTextField::Hint() const {
    return edit(this)->placeholderText();
}
void DesktopTextField::SetHint(const QString& hint) {
    edit(this)->setPlaceholderText(hint);
}

int DesktopTextField::MaximumCharactersAllowed() const {
    const int max = edit(this)->maxLength();
    // The value that stands for no limit is mapped back to the control's 0, so a field set to 0
    // reads 0 again.
    return max == NoLimit ? 0 : max;
}

void DesktopTextField::SetMaximumCharactersAllowed(int count) {
    // A count of 0 or less removes the limit rather than allowing no characters.
    edit(this)->setMaxLength(count > 0 ? count : NoLimit);
}

bool DesktopTextField::Password() const {
    return edit(this)->echoMode() == QLineEdit::Password;
}
void DesktopTextField::SetPassword(bool password) {
    edit(this)->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
}

bool DesktopTextField::HasBorder() const {
    return edit(this)->hasFrame();
}
void DesktopTextField::SetHasBorder(bool border) {
    edit(this)->setFrame(border);
}

} // namespace platform
