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
    const SaveFileRequest asked = request();
    // A file name that names no file is refused, whatever dialog gave it, and the caller never
    // sees it. Qt's own dialog refuses it while open; a desktop's chooser has closed on it, so
    // the person is told why before it is asked for again.
    for (;;) {
        const QString chosen = DialogResponder::current().showSaveFileDialog(asked).value_or(QString());
        if (refusesProtected(chosen))
            continue;
        const QString name = QFileInfo(chosen).fileName();
        if (chosen.isEmpty() || !asked.namesNoFile(name))
            return chosen;
        MessageBox(QStringLiteral("\u201c%1\u201d names no file. Please type a name for the file.").arg(name));
    }
}

bool SaveFileDialog::refusesProtected(const QString& chosen) const {
    const QString reason = Protected.ReasonFor(chosen);
    if (reason.isEmpty())
        return false;
    MessageBox(reason);
    return true;
}

} // namespace platform
