#pragma once

#include "platform/ui/DesktopToolbarButton.h"

#include <QString>

namespace BindKit {

// The toolbar's Delete item: made with the caption "Delete" and the program's minusicon.
class DeleteToolbarButton : public platform::DesktopToolbarButton {
public:
    DeleteToolbarButton();

    QString DefaultCaption = QStringLiteral("Delete");
    QString ErrorMessage = QStringLiteral("An error occurred while attempting delete.");
};

} // namespace BindKit
