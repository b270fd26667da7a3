/*
 * Declares a multi-line text control that implements DesktopTextControl's text, selection and
 * read-only contract over a plain-text editor. It adds switches for tab insertion, scrollbars and
 * a border.
 */
#pragma once

#include "platform/ui/DesktopTextControl.h"

namespace platform {

// A multi-line plain text area. Without AllowTabs the Tab key moves the focus and inserts nothing.
class DesktopTextArea : public DesktopTextControl {
    Q_OBJECT
public:
    DesktopTextArea(DesktopWindow* window, const QString& name, DesktopUIControl* parent = nullptr);

    QString Text() const override;
    void SetText(const QString& text) override;
    bool ReadOnly() const override;
    int SelectionStart() const override;
    void SetSelectionStart(int start) override;
    int SelectionLength() const override;
    void SetSelectionLength(int length) override;
    QString SelectedText() const override;
    void SelectAll() override;

    // False by default, in which case Tab moves the focus. SetAllowTabs flips the editor's
    // tab-focus behaviour together with this flag.
    bool AllowTabs() const { return m_allowTabs; }
    void SetAllowTabs(bool allow);
    void SetHasVerticalScrollbar(bool on);
    void SetHasHorizontalScrollbar(bool on);
    bool HasBorder() const;
    void SetHasBorder(bool border);

protected:
    void applyReadOnly(bool readOnly) override;
    void applyAlignment(Qt::Alignment horizontal) override;

private:
    bool m_allowTabs = false;
};

} // namespace platform
