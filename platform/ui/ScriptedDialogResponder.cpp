/*
 * Answers each dialog the program shows during a test. Every call first appends a record to shown
 * and then takes the next preset answer from the queue for that kind of dialog. When the queue is
 * empty it falls back to Action, a cancelled save or a refused printer. messageBoxTexts reads the
 * message box records back in the order they were shown.
 */
#include "platform/ui/ScriptedDialogResponder.h"

namespace platform {

void ScriptedDialogResponder::showMessageBox(const QString& text) {
    shown.append(Shown{Shown::MessageBox, text, {}, {}});
    if (onMessageBox)
        onMessageBox(text);
}

MessageDialogButton ScriptedDialogResponder::showMessageDialog(const MessageDialogRequest& request) {
    shown.append(Shown{Shown::MessageDialog, request.message, request, {}});
    if (dialogAnswers.empty())
        return MessageDialogButton::Action;
    const MessageDialogButton answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogResponder::showSaveFileDialog(const SaveFileRequest& request) {
    shown.append(Shown{Shown::SaveFile, request.title, {}, request});
    if (saveFileAnswers.empty())
        return std::nullopt;
    // A queued nullopt stands for a cancelled save and is used up like any other answer.
    const bool chosen = saveFileAnswers.front().has_value();
    const QString path = chosen ? *saveFileAnswers.front() : QString();
    saveFileAnswers.pop_front();
    if (!chosen)
        return std::nullopt;
    return path;
}

bool ScriptedDialogResponder::showPrinterDialog(QPrinter& printer) {
    shown.append(Shown{Shown::Printer, {}, {}, {}});
    if (printerAnswers.empty())
        return false;
    const bool answer = printerAnswers.front();
    printerAnswers.pop_front();
    // printerSetup runs only on a true answer, before returning, so the caller gets the printer
    // already set up.
    if (answer && printerSetup)
        printerSetup(printer);
    return answer;
}

QStringList ScriptedDialogResponder::messageBoxTexts() const {
    QStringList texts;
    for (const auto& s : shown)
        if (s.kind == Shown::MessageBox)
            texts << s.text;
    return texts;
}

} // namespace platform
