#pragma once

#include "platform/ui/DesktopUIControl.h"
#include "platform/ui/TextAlignments.h"

namespace platform {

// What the single-line text field and the multi-line text area share.
class DesktopTextControl : public DesktopUIControl {
    Q_OBJECT
public:
    using TextAlignments = platform::TextAlignments;

    using DesktopUIControl::DesktopUIControl;

    virtual QString Text() const = 0;
    // Assigning text raises TextChanged when the text differs.
    virtual void SetText(const QString& text) = 0;
    virtual bool ReadOnly() const = 0;
    void SetReadOnly(bool readOnly);
    TextAlignments TextAlignment() const { return m_alignment; }
    void SetTextAlignment(TextAlignments alignment);

    // The insertion point and the selection, in characters from 0.
    virtual int SelectionStart() const = 0;
    virtual void SetSelectionStart(int start) = 0;
    virtual int SelectionLength() const = 0;
    virtual void SetSelectionLength(int length) = 0;
    virtual QString SelectedText() const = 0;
    virtual void SelectAll() = 0;

    void SetBackgroundColor(const QColor& color) override;
    void SetTextColor(const QColor& color) override;

    // Raised after every change of the text, by typing, clearing or assignment.
    std::function<void()> TextChanged;

protected:
    virtual void handleTextChanged();
    // Pass SetReadOnly's switch and SetTextAlignment's horizontal alignment on to the editor.
    virtual void applyReadOnly(bool readOnly) = 0;
    virtual void applyAlignment(Qt::Alignment horizontal) = 0;

    // The background and text colours set on the control hold while it is enabled and editable.
    // Disabled, it shows the style's disabled colours; read-only, the style's background of a
    // field that takes no input (that of a disabled one) under the control's own text colour.
    void applyColours();

private:
    TextAlignments m_alignment = TextAlignments::Default;
    QColor m_ownBackground; // invalid: the style's
    QColor m_ownText;
};

} // namespace platform
