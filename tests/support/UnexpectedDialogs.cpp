/*
 * Each override records a non-fatal failure through ADD_FAILURE, so the test runs on, and answers
 * as a person declining the dialog would.
 */
#include "support/UnexpectedDialogs.h"

namespace testsupport {

void UnexpectedDialogs::showMessageBox(const QString& text) {
    ADD_FAILURE() << "a message box that no test answers: " << text.toStdString();
}

platform::MessageDialogButton UnexpectedDialogs::showMessageDialog(const platform::MessageDialogRequest& request) {
    ADD_FAILURE() << "a question that no test answers: " << request.message.toStdString();
    // Cancel, an empty optional and false are the answers that leave the caller's state unchanged.
    return platform::MessageDialogButton::Cancel;
}

std::optional<QString> UnexpectedDialogs::showSaveFileDialog(const platform::SaveFileRequest& request) {
    ADD_FAILURE() << "a save dialog that no test answers: " << request.title.toStdString();
    return std::nullopt;
}

bool UnexpectedDialogs::showPrinterDialog(QPrinter&) {
    ADD_FAILURE() << "a printer dialog that no test answers";
    return false;
}

} // namespace testsupport
