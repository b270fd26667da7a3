#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;

namespace platform {

enum class MessageDialogIcon { Note, Caution, Stop, Question };
enum class MessageDialogButton { Action, Cancel, Alternate };

// Everything a modal message dialog shows.
struct MessageDialogRequest {
    MessageDialogIcon icon = MessageDialogIcon::Note;
    QString title;
    QString message;
    QString explanation;
    QString actionCaption = QStringLiteral("OK");
    bool cancelVisible = false;
    QString cancelCaption = QStringLiteral("Cancel");
    bool cancelIsDefault = false;
    bool alternateVisible = false;
    QString alternateCaption;
};

// One file type offered by a save dialog ("Excel", "xlsx").
struct FileTypeFilter {
    QString name;
    QStringList extensions; // without the dot

    // The path a save of this type writes, once the blanks around its file name are off: path as
    // it is when its file name ends in one of the type's extensions (in any case: "Bericht.PDF"
    // is a PDF), otherwise with the first of them added, also to a name that has a dot of its own
    // ("Bericht 15.12.2026.pdf"). A name ending in a dot takes the extension after that dot.
    // Every dialog of the program names its file by this rule, Print to File's too.
    QString withExtension(const QString& path) const;
};

struct SaveFileRequest {
    QString title;
    QString actionCaption;
    QString cancelCaption;
    QString initialFolder; // native path; empty: the dialog's own choice
    QString suggestedFileName;
    QList<FileTypeFilter> filters;

    // True for a file name that names no file: nothing but dots is left once its blanks, one of
    // the filters' extensions at its end and its double quotes are taken away (a typed "" or " "
    // would be saved as the hidden file ".sqlite" or " .sqlite", "..pdf" as the hidden "..pdf").
    bool namesNoFile(const QString& fileName) const;
    // The path a save to path writes: its name without the blanks around it, kept when it ends in
    // one of the offered types' extensions, otherwise with the first type's added
    // (FileTypeFilter::withExtension).
    QString withExtension(const QString& path) const;
};

// The one seam through which the program asks the user anything modal. The real responder
// shows Qt dialogs; tests install a ScriptedDialogResponder.
class DialogResponder {
public:
    virtual ~DialogResponder() = default;

    virtual void showMessageBox(const QString& text) = 0;
    virtual MessageDialogButton showMessageDialog(const MessageDialogRequest& request) = 0;
    // The chosen file's native path, or nothing when the user cancelled.
    virtual std::optional<QString> showSaveFileDialog(const SaveFileRequest& request) = 0;
    // The printer set-up dialog over printer; false when the user cancelled.
    virtual bool showPrinterDialog(QPrinter& printer) = 0;

    // The responder in force (the Qt one unless a test installed another).
    static DialogResponder& current();
    // Installs responder (not owned); nullptr goes back to the Qt dialogs.
    static void install(DialogResponder* responder);
};

class QtDialogResponder : public DialogResponder {
public:
    void showMessageBox(const QString& text) override;
    MessageDialogButton showMessageDialog(const MessageDialogRequest& request) override;
    std::optional<QString> showSaveFileDialog(const SaveFileRequest& request) override;
    bool showPrinterDialog(QPrinter& printer) override;
};

} // namespace platform
