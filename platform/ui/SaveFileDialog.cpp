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
    // A file name that names no file is refused as an empty one is, whatever dialog gave it:
    // the person is asked again, and the caller never sees it.
    for (;;) {
        const QString chosen = DialogResponder::current().showSaveFileDialog(asked).value_or(QString());
        if (refusesProtected(chosen))
            continue;
        if (chosen.isEmpty() || !asked.namesNoFile(QFileInfo(chosen).fileName()))
            return chosen;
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
