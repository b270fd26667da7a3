/*
 * Wraps an editable QComboBox as a control with rows and free text. Changes of the selection and
 * of the text go from the widget through dispatchEvent to handleSelectionChanged and
 * handleTextChanged, and then to the public callbacks. Row edits save the edited text, block the
 * widget's signals and raise m_quiet, so adding or removing rows raises neither event and leaves
 * the text as it was.
 */
#include "platform/ui/DesktopComboBox.h"

#include "platform/core/EventDispatch.h"
#include "platform/core/RuntimeException.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace platform {

namespace {
QComboBox* combo(const DesktopUIControl* control) {
    return static_cast<QComboBox*>(control->widget());
}
} // namespace

DesktopComboBox::DesktopComboBox(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : DesktopUIControl(window, name, parent) {
    auto* box = new QComboBox();
    box->setEditable(true);
    // Text typed and confirmed with Return is never turned into a new row.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCurrentIndex(-1);
    QObject::connect(box, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1, as after clearing, is reported as an empty text.
        if (m_quiet == 0)
            dispatchEvent([&] { handleSelectionChanged(index >= 0 ? combo(this)->itemText(index) : QString()); });
    });
    QObject::connect(box, &QComboBox::editTextChanged, this, [this] {
        if (m_quiet == 0)
            dispatchEvent([this] { handleTextChanged(); });
    });
    setWidget(box);
    watchInput(box->lineEdit());
}

void DesktopComboBox::AddRow(const QString& text) {
    AddRowAt(RowCount(), text);
}

void DesktopComboBox::AddRows(const QStringList& texts) {
    for (const QString& text : texts)
        AddRow(text);
}

void DesktopComboBox::AddRowAt(int index, const QString& text) {
    // Adding a row selects nothing and leaves the edited text alone.
    const int selected = combo(this)->currentIndex();
    const QString edited = combo(this)->currentText();
    ++m_quiet;
    {
        const QSignalBlocker block(combo(this));
        // The index is clamped to the rows: with 3 rows, 10 appends at 3 and -5 inserts at 0.
        combo(this)->insertItem(qBound(0, index, RowCount()), text);
        // Inserting into an empty QComboBox selects the new row by itself; when nothing was
        // selected before, that selection and the text it brought are undone.
        if (selected < 0) {
            combo(this)->setCurrentIndex(-1);
            combo(this)->setEditText(edited);
        }
    }
    --m_quiet;
}

int DesktopComboBox::RowCount() const {
    return combo(this)->count();
}

QString DesktopComboBox::RowTextAt(int index) const {
    if (index < 0 || index >= RowCount())
        throw OutOfBoundsException(QStringLiteral("Row index %1 is out of bounds.").arg(index));
    return combo(this)->itemText(index);
}

void DesktopComboBox::RemoveRowAt(int index) {
    if (index < 0 || index >= RowCount())
        throw OutOfBoundsException(QStringLiteral("Row index %1 is out of bounds.").arg(index));
    const QString edited = combo(this)->currentText();
    ++m_quiet;
    {
        const QSignalBlocker block(combo(this));
        combo(this)->removeItem(index);
        // Removing the selected row moves the selection and its text. The saved text is put back,
        // and no SelectionChanged is raised for the move.
        combo(this)->setEditText(edited);
    }
    --m_quiet;
}

void DesktopComboBox::RemoveAllRows() {
    const QString edited = combo(this)->currentText();
    ++m_quiet;
    {
        const QSignalBlocker block(combo(this));
        combo(this)->clear();
        // After clear the selection is -1, and the edited text survives.
        combo(this)->setEditText(edited);
    }
    --m_quiet;
}

QString DesktopComboBox::Text() const {
    return combo(this)->currentText();
}

void DesktopComboBox::SetText(const QString& text) {
    // Only a different text is written, so assigning the same text raises no TextChanged.
    if (combo(this)->currentText() != text)
        combo(this)->setEditText(text);
}

QString DesktopComboBox::Hint() const {
    return combo(this)->lineEdit()->placeholderText();
}
void DesktopComboBox::SetHint(const QString& hint) {
    combo(this)->lineEdit()->setPlaceholderText(hint);
}

int DesktopComboBox::SelectedRowIndex() const {
    return combo(this)->currentIndex();
}

void DesktopComboBox::SetSelectedRowIndex(int index) {
    // -1 is allowed and clears the selection; with 2 rows, index 2 throws.
    if (index < -1 || index >= RowCount())
        throw OutOfBoundsException(QStringLiteral("Row index %1 is out of bounds.").arg(index));
    combo(this)->setCurrentIndex(index);
}

void DesktopComboBox::handleSelectionChanged(const QString& itemText) {
    if (SelectionChanged)
        SelectionChanged(itemText);
}

void DesktopComboBox::handleTextChanged() {
    if (TextChanged)
        TextChanged();
}

} // namespace platform
