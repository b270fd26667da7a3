#include "platform/ui/SaveFileDialog.h"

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
    return DialogResponder::current().showSaveFileDialog(request()).value_or(QString());
}

} // namespace platform
