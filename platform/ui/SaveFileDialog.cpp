#include "platform/ui/SaveFileDialog.h"

#include "platform/ui/MessageBox.h"

#include <QFileInfo>

namespace platform {

SaveFileRequest SaveFileDialog::request() const {
    SaveFileRequest request;
    request.title = Title;
    request.actionCaption = ActionButtonCaption;
    request.cancelCaption = CancelButtonCaption;
    request.initialFolder = InitialFolder;
    request.suggestedFileName = SuggestedFileName;
    for (const FileType& type : Filter)
        request.filters.append(type.toFilter());
    return request;
}

QString SaveFileDialog::ShowModal(DesktopWindow*) const {
    SaveFileRequest asked = request();
    for (;;) {
        const QString chosen = DialogResponder::current().showSaveFileDialog(asked).value_or(QString());
        if (chosen.isEmpty())
            return chosen;
        // A file name that names no file is refused, whatever dialog gave it, and the caller never
        // sees it. Qt's own dialog refuses it while open; a desktop's chooser has closed on it, so
        // the person is told why before it is asked for again.
        const QString name = QFileInfo(chosen).fileName();
        if (asked.namesNoFile(name)) {
            MessageBox(QStringLiteral("\u201c%1\u201d names no file. Please type a name for the file.").arg(name));
            continue;
        }
        // The file written is the one protected and asked about: the name with the type's
        // extension where a dialog gave it without ("Sicherung 15.12.2026" read by a desktop's
        // chooser, which asked only about that name).
        const QString target = asked.withExtension(chosen);
        if (refusesProtected(target))
            continue;
        if (target == chosen || mayReplace(target))
            return target;
        // Asked again, with the name to mend.
        asked.initialFolder = QFileInfo(target).absolutePath();
        asked.suggestedFileName = QFileInfo(target).fileName();
    }
}

bool SaveFileDialog::mayReplace(const QString& target) const {
    const QFileInfo info(target);
    if (!info.exists())
        return true;
    MessageDialogRequest question;
    question.icon = MessageDialogIcon::Caution;
    question.title = Title.isEmpty() ? QStringLiteral("Save As") : Title;
    // In the words of Qt's own dialog, which asks so about a name typed there.
    question.message = QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(info.fileName());
    question.actionCaption = QStringLiteral("Yes");
    question.cancelVisible = true;
    question.cancelCaption = QStringLiteral("No");
    question.cancelIsDefault = true;
    return DialogResponder::current().showMessageDialog(question) == MessageDialogButton::Action;
}

bool SaveFileDialog::refusesProtected(const QString& chosen) const {
    const QString reason = Protected.ReasonFor(chosen);
    if (reason.isEmpty())
        return false;
    MessageBox(reason);
    return true;
}

} // namespace platform
