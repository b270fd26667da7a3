#pragma once

#include "platform/ui/FileType.h"

#include <QList>
#include <QString>

namespace platform {

class DesktopWindow;

// The save-file dialog, shown through the DialogResponder seam (tests answer it with a
// ScriptedDialogResponder).
class SaveFileDialog {
public:
    QString Title;
    QString ActionButtonCaption;
    QString CancelButtonCaption;
    QString InitialFolder; // native path; empty: the dialog's own choice
    QList<FileType> Filter;
    QString SuggestedFileName;

    // The chosen file's native path, or an empty text when the user cancelled.
    QString ShowModal(DesktopWindow* parent = nullptr) const;
    // The request the dialog hands to the responder.
    SaveFileRequest request() const;
};

} // namespace platform
