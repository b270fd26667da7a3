/*
 * Presents a non-editable QComboBox as a pop-up menu whose selection may be empty. The combo's
 * index changes go to handleSelectionChanged through dispatchEvent, with index -1 sending empty
 * text. While rows are being added or removed, m_quiet is raised and the combo's signals are
 * blocked, so those edits raise nothing. Where Qt would pick a row by itself, the prior "no
 * selection" is put back.
 */
#include "platform/ui/DesktopPopupMenu.h"

#include "platform/core/EventDispatch.h"
#include "platform/core/RuntimeException.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace platform {

namespace {
// Valid only because the constructor installs a QComboBox as the control's widget.
QComboBox* combo(const DesktopUIControl* control) {
    return static_cast<QComboBox*>(control->widget());
}
} // namespace

DesktopPopupMenu::DesktopPopupMenu(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : DesktopUIControl(window, name, parent) {
    auto* box = new QComboBox();
    box->setEditable(false);
    // Assignments of a new index in code also arrive here, so SetSelectedRowIndex and
    // SelectRowWithText raise SelectionChanged as a user choice does.
    QObject::connect(box, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_quiet == 0)
            dispatchEvent([&] { handleSelectionChanged(index >= 0 ? combo(this)->itemText(index) : QString()); });
    });
    setWidget(box);
}

void DesktopPopupMenu::AddRow(const QString& text) {
    AddRowAt(RowCount(), text);
}

void DesktopPopupMenu::AddRows(const QStringList& texts) {
    for (const QString& text : texts)
        AddRow(text);
}

void DesktopPopupMenu::AddRowAt(int index, const QString& text) {
    // Qt selects the first row added to an empty list; a pop-up menu selects nothing by itself.
    const int selected = combo(this)->currentIndex();
    // The counter and the blocker both keep the insert from raising SelectionChanged; the counter
    // also covers any dispatch running while m_quiet is nonzero.
    ++m_quiet;
    {
        const QSignalBlocker block(combo(this));
        // Out-of-range indices are clamped, not rejected: with 2 rows, index 5 appends at 2.
        const int at = qBound(0, index, RowCount());
        combo(this)->insertItem(at, text);
        if (selected < 0)
            combo(this)->setCurrentIndex(-1);
    }
    --m_quiet;
}

int DesktopPopupMenu::RowCount() const {
    return combo(this)->count();
}

QString DesktopPopupMenu::RowTextAt(int index) const {
    if (index < 0 || index >= RowCount())
        throw OutOfBoundsException(QStringLiteral("Row index %1 is out of bounds.").arg(index));
    return combo(this)->itemText(index);
}

QVariant DesktopPopupMenu::RowTagAt(int index) const {
    if (index < 0 || index >= RowCount())
        throw OutOfBoundsException(QStringLiteral("Row index %1 is out of bounds.").arg(index));
    return combo(this)->itemData(index);
}

void DesktopPopupMenu::SetRowTagAt(int index, const QVariant& tag) {
    if (index < 0 || index >= RowCount())
        throw OutOfBoundsException(QStringLiteral("Row index %1 is out of bounds.").arg(index));
    combo(this)->setItemData(index, tag);
}

void DesktopPopupMenu::RemoveRowAt(int index) {
    if (index < 0 || index >= RowCount())
        throw OutOfBoundsException(QStringLiteral("Row index %1 is out of bounds.").arg(index));
    // The selection is read before removal so the case of removing the selected row can be
    // recognised.
    const int selected = combo(this)->currentIndex();
    ++m_quiet;
    {
        const QSignalBlocker block(combo(this));
        combo(this)->removeItem(index);
        // Removing the selected row leaves none selected rather than its neighbour.
        if (selected == index)
            combo(this)->setCurrentIndex(-1);
    }
    --m_quiet;
}

void DesktopPopupMenu::RemoveAllRows() {
    ++m_quiet;
    {
        const QSignalBlocker block(combo(this));
        combo(this)->clear();
        combo(this)->setCurrentIndex(-1);
    }
    --m_quiet;
}

int DesktopPopupMenu::SelectedRowIndex() const {
    return combo(this)->currentIndex();
}

// -1 is allowed here and clears the selection. Assigning the current index again changes nothing
// and raises nothing.
void DesktopPopupMenu::SetSelectedRowIndex(int index) {
    if (index < -1 || index >= RowCount())
        throw OutOfBoundsException(QStringLiteral("Row index %1 is out of bounds.").arg(index));
    combo(this)->setCurrentIndex(index);
}

QString DesktopPopupMenu::SelectedRowText() const {
    const int index = combo(this)->currentIndex();
    return index >= 0 ? combo(this)->itemText(index) : QString();
}

// The match ignores case and takes the first row that fits. When nothing matches, -1 clears the
// selection, which raises SelectionChanged if a row had been selected.
void DesktopPopupMenu::SelectRowWithText(const QString& text) {
    int found = -1;
    for (int i = 0; i < RowCount(); ++i) {
        if (combo(this)->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    }
    combo(this)->setCurrentIndex(found);
}

void DesktopPopupMenu::handleSelectionChanged(const QString& itemText) {
    if (SelectionChanged)
        SelectionChanged(itemText);
}

} // namespace platform
