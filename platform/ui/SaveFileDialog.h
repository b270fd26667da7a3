#pragma once

#include "platform/files/ProtectedFiles.h"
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
    // Files the save must not replace: choosing one shows its reason and asks again.
    ProtectedFiles Protected;

    // The chosen file's native path, or an empty text when the user cancelled. A name that does
    // not end in one of the chosen type's extensions has the type's added.
    QString ShowModal(DesktopWindow* parent = nullptr) const;
    // The request the dialog hands to the responder.
    SaveFileRequest request() const;

private:
    // Whether chosen is one of the protected files; the person is then told why.
    bool refusesProtected(const QString& chosen) const;
    // Whether target, a name the dialog did not ask about, may be written: a file that is there
    // is replaced only when the person says so.
    bool mayReplace(const QString& target) const;
};

} // namespace platform
