#pragma once

#include "platform/ui/DialogResponder.h"

#include <QList>
#include <deque>
#include <functional>

namespace platform {

// The test responder: records every dialog shown and answers from queues of preset answers.
// A dialog with no answer left gets the default one (Action, a cancelled save dialog,
// a cancelled printer dialog). Install it for the length of a test with ScopedResponder.
class ScriptedDialogResponder : public DialogResponder {
public:
    struct Shown {
        enum Kind { MessageBox, MessageDialog, SaveFile, Printer } kind;
        QString text;                // the message box text, or the dialog's message
        MessageDialogRequest dialog; // for MessageDialog
        SaveFileRequest saveFile;    // for SaveFile
    };

    QList<Shown> shown;
    std::deque<MessageDialogButton> dialogAnswers;
    std::deque<std::optional<QString>> saveFileAnswers;
    std::deque<bool> printerAnswers;
    // Runs when a printer dialog is answered true, to set up the printer (e.g. print to a file).
    std::function<void(QPrinter&)> printerSetup;
    // Runs at every message box, e.g. to check state while the box would be open.
    std::function<void(const QString&)> onMessageBox;

    void showMessageBox(const QString& text) override;
    MessageDialogButton showMessageDialog(const MessageDialogRequest& request) override;
    std::optional<QString> showSaveFileDialog(const SaveFileRequest& request) override;
    bool showPrinterDialog(QPrinter& printer) override;

    QStringList messageBoxTexts() const;
    void clear() { shown.clear(); }
};

// Installs a responder for the lifetime of the object and restores the Qt dialogs after.
class ScopedResponder {
public:
    explicit ScopedResponder(DialogResponder& responder) { DialogResponder::install(&responder); }
    ~ScopedResponder() { DialogResponder::install(nullptr); }
    ScopedResponder(const ScopedResponder&) = delete;
    ScopedResponder& operator=(const ScopedResponder&) = delete;
};

} // namespace platform
