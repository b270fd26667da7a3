#pragma once

#include "platform/ui/DesktopTextControl.h"

namespace platform {

// A single-line text field. KeyDown (see DesktopUIControl) sees each typed key before it
// reaches the text; true keeps it out. Return and Enter are left to the window's default button.
class DesktopTextField : public DesktopTextControl {
    Q_OBJECT
public:
    DesktopTextField(DesktopWindow* window, const QString& name, DesktopUIControl* parent = nullptr);

    QString Text() const override;
    void SetText(const QString& text) override;
    bool ReadOnly() const override;
    int SelectionStart() const override;
    void SetSelectionStart(int start) override;
    int SelectionLength() const override;
    void SetSelectionLength(int length) override;
    QString SelectedText() const override;
    void SelectAll() override;

    // The grey text shown while the field is empty.
    QString Hint() const;
    void SetHint(const QString& hint);
    // The display-format pattern; kept for the program, the field does not reformat its text.
    QString Format() const { return m_format; }
    void SetFormat(const QString& format) { m_format = format; }
    // 0: no limit.
    int MaximumCharactersAllowed() const;
    void SetMaximumCharactersAllowed(int count);
    bool Password() const;
    void SetPassword(bool password);
    bool HasBorder() const;
    void SetHasBorder(bool border);

protected:
    void applyReadOnly(bool readOnly) override;
    void applyAlignment(Qt::Alignment horizontal) override;

private:
    QString m_format;
};

} // namespace platform
