#pragma once

#include "platform/ui/DesktopToolbarButton.h"

#include <QString>

namespace BindKit {

// The toolbar's Undo item: made with the caption "Undo" and the program's undoicon.
class UndoToolbarButton : public platform::DesktopToolbarButton {
public:
    UndoToolbarButton();

    QString DefaultCaption = QStringLiteral("Undo");
    QString ErrorMessage = QStringLiteral("An error occurred while attempting undo the changes you made.");
};

} // namespace BindKit
