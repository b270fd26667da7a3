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
    void SetReadOnly(bool readOnly) override;
    TextAlignments TextAlignment() const override { return m_alignment; }
    void SetTextAlignment(TextAlignments alignment) override;
    int SelectionStart() const override;
    void SetSelectionStart(int start) override;
    int SelectionLength() const override;
    void SetSelectionLength(int length) override;
    QString SelectedText() const override;
    void SelectAll() override;

    bool AllowTabs() const { return m_allowTabs; }
    void SetAllowTabs(bool allow);
    void SetHasVerticalScrollbar(bool on);
    void SetHasHorizontalScrollbar(bool on);
    bool HasBorder() const;
    void SetHasBorder(bool border);
    void SetBackgroundColor(const QColor& color) override;
    void SetTextColor(const QColor& color) override;

private:
    TextAlignments m_alignment = TextAlignments::Default;
    bool m_allowTabs = false;
};

} // namespace platform
