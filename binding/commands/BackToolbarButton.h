#pragma once

#include "platform/ui/DesktopToolbarButton.h"

#include <QString>

namespace BindKit {

// The toolbar's Back item: made with the caption "Back" and the program's backicon.
class BackToolbarButton : public platform::DesktopToolbarButton {
public:
    BackToolbarButton();

    QString DefaultCaption = QStringLiteral("Back");
    // Has no failure text of its own: a failed press shows the toolbar's default text.
};

} // namespace BindKit
