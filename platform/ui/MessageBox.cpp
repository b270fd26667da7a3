/*
 * Passes message boxes and dialogs to DialogResponder::current(): a plain text, a database error
 * formatted into one text, and a MessageDialog copied field by field into a request.
 */
#include "platform/ui/MessageBox.h"

namespace platform {

void MessageBox(const QString& text) {
    DialogResponder::current().showMessageBox(text);
}

void DatabaseErrorBox(int errorNumber, const QString& message) {
    // For example, error 5 with message "x" shows "Database Error: 5", an empty line, then "x".
    MessageBox(QStringLiteral("Database Error: ") + QString::number(errorNumber) + QStringLiteral("\n\n") + message);
}

MessageDialogButton MessageDialog::ShowModal() const {
    MessageDialogRequest request;
    request.icon = IconType;
    request.title = Title;
    request.message = Message;
    request.explanation = Explanation;
    // Only the action button's caption is passed; its Visible and Default fields are not read
    // here.
    request.actionCaption = ActionButton.Caption;
    request.cancelVisible = CancelButton.Visible;
    request.cancelCaption = CancelButton.Caption;
    request.cancelIsDefault = CancelButton.Default;
    request.alternateVisible = AlternateActionButton.Visible;
    request.alternateCaption = AlternateActionButton.Caption;
    return DialogResponder::current().showMessageDialog(request);
}

} // namespace platform
