#pragma once

#include "platform/ui/DialogResponder.h"

#include <QString>

namespace platform {

// A modal message box with one text and an OK button.
void MessageBox(const QString& text);

// How every database error reaches the user: a message box with "Database Error: ", the
// error number, an empty line and the error's message.
void DatabaseErrorBox(int errorNumber, const QString& message);

// A modal message dialog: icon, title, message, explanation, an action button and optional
// cancel and alternate buttons. ShowModal returns the button pressed.
class MessageDialog {
public:
    MessageDialogIcon IconType = MessageDialogIcon::Note;
    QString Title;
    QString Message;
    QString Explanation;
    struct Button {
        QString Caption;
        bool Visible = true;
        bool Default = false;
    };
    Button ActionButton{QStringLiteral("OK"), true, true};
    Button CancelButton{QStringLiteral("Cancel"), false, false};
    Button AlternateActionButton{QString(), false, false};

    MessageDialogButton ShowModal() const;
};

} // namespace platform
