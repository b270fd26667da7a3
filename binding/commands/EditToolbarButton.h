#pragma once

#include "platform/ui/DesktopToolbarButton.h"

#include <QString>

namespace BindKit {

// The toolbar's Edit item: made with the caption "Edit" and the program's editicon.
class EditToolbarButton : public platform::DesktopToolbarButton {
public:
    EditToolbarButton();

    QString DefaultCaption = QStringLiteral("Edit");
    QString ErrorMessage = QStringLiteral("An error occurred while attempting to edit or save.");
};

} // namespace BindKit
