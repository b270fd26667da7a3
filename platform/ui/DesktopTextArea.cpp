/*
 * Wraps a QPlainTextEdit subclass as a multi-line text control. SetText blocks the editor's own
 * change signal, stores the assigned string and the text the editor then shows as two properties
 * on the editor, and raises TextChanged itself. Text returns the stored string for as long as the
 * shown text still matches. Tab handling is shared by SetAllowTabs, which sets tabChangesFocus,
 * and TextAreaWidget, which reads that flag in keyPressEvent. Selection offsets are clamped to the
 * plain text's length.
 */
#include "platform/ui/DesktopTextArea.h"

#include "platform/core/EventDispatch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace platform {

// Without AllowTabs a Tab never types a tab character, not even when there is nowhere for
// the focus to go.
class TextAreaWidget : public QPlainTextEdit {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        // With tabChangesFocus on, Tab and Backtab without Control are swallowed here, so they
        // never reach the editor's own key handling. Control+Tab is still passed on.
        if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && tabChangesFocus() &&
            !(event->modifiers() & Qt::ControlModifier)) {
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};

namespace {
QPlainTextEdit* area(const DesktopUIControl* control) {
    return static_cast<QPlainTextEdit*>(control->widget());
}

// The editor turns line ends into its own paragraph breaks; the text a program assigned is
// given back exactly as long as the shown text has not changed since.
const char* assignedProperty = "platformAssignedText";
const char* shownProperty = "platformShownText";
} // namespace

DesktopTextArea::DesktopTextArea(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : DesktopTextControl(window, name, parent) {
    auto* editor = new TextAreaWidget();
    editor->setTabChangesFocus(true);
    QObject::connect(editor, &QPlainTextEdit::textChanged, this,
                     [this] { dispatchEvent([this] { handleTextChanged(); }); });
    setWidget(editor);
    // watchInput is given the viewport, the child widget that receives the editor's mouse input.
    watchInput(editor->viewport());
}

QString DesktopTextArea::Text() const {
    const QString shown = area(this)->toPlainText();
    // Both checks are needed. The shown property must equal the current text, so any user edit
    // since the assignment brings back the editor's text. The assigned property must exist, so a
    // text that was never assigned is read from the editor.
    if (area(this)->property(shownProperty).toString() == shown && area(this)->property(assignedProperty).isValid())
        return area(this)->property(assignedProperty).toString();
    return shown;
}

void DesktopTextArea::SetText(const QString& text) {
    // Comparing against Text() and not the editor's text means that reassigning the same string
    // raises nothing, even when the editor shows it differently.
    if (Text() == text)
        return;
    {
        // The blocker stops the editor's textChanged during the assignment. The event is raised
        // only after both properties are stored, so a TextChanged handler that reads Text() gets
        // the assigned string.
        const QSignalBlocker quiet(area(this));
        area(this)->setPlainText(text);
    }
    area(this)->setProperty(assignedProperty, text);
    area(this)->setProperty(shownProperty, area(this)->toPlainText());
    dispatchEvent([this] { handleTextChanged(); });
}

bool DesktopTextArea::ReadOnly() const {
    return area(this)->isReadOnly();
}
void DesktopTextArea::applyReadOnly(bool readOnly) {
    area(this)->setReadOnly(readOnly);
}

void DesktopTextArea::applyAlignment(Qt::Alignment horizontal) {
    QTextOption option = area(this)->document()->defaultTextOption();
    option.setAlignment(horizontal);
    area(this)->document()->setDefaultTextOption(option);
}

int DesktopTextArea::SelectionStart() const {
    return area(this)->textCursor().selectionStart();
}

void DesktopTextArea::SetSelectionStart(int start) {
    QTextCursor cursor = area(this)->textCursor();
    // Moving the cursor with no anchor collapses any selection. Out-of-range starts are clamped,
    // so 50 in a 10-character text gives 10.
    cursor.setPosition(qBound(0, start, int(area(this)->toPlainText().size())));
    area(this)->setTextCursor(cursor);
}

int DesktopTextArea::SelectionLength() const {
    const QTextCursor cursor = area(this)->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void DesktopTextArea::SetSelectionLength(int length) {
    QTextCursor cursor = area(this)->textCursor();
    const int start = cursor.selectionStart();
    // The end stays between start and the text's length, and a negative length counts as 0. Start
    // 3 with length 100 in a 10-character text selects 3 to 10.
    const int end = qBound(start, start + qMax(0, length), int(area(this)->toPlainText().size()));
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    area(this)->setTextCursor(cursor);
}

QString DesktopTextArea::SelectedText() const {
    QString text = area(this)->textCursor().selectedText();
    // QTextCursor::selectedText marks line breaks with U+2029 and not '\n', so they are converted
    // back.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void DesktopTextArea::SelectAll() {
    area(this)->selectAll();
}

void DesktopTextArea::SetAllowTabs(bool allow) {
    m_allowTabs = allow;
    // TextAreaWidget reads tabChangesFocus to decide whether to swallow Tab, so this single flag
    // controls both the focus movement and the insertion of tabs.
    area(this)->setTabChangesFocus(!allow);
}

void DesktopTextArea::SetHasVerticalScrollbar(bool on) {
    area(this)->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void DesktopTextArea::SetHasHorizontalScrollbar(bool on) {
    area(this)->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // With a horizontal scrollbar, lines are not wrapped. Without one, lines wrap at the widget's
    // width, so nothing runs off the right side.
    area(this)->setLineWrapMode(on ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

bool DesktopTextArea::HasBorder() const {
    return area(this)->frameShape() != QFrame::NoFrame;
}
void DesktopTextArea::SetHasBorder(bool border) {
    area(this)->setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
}

} // namespace platform
