#pragma once

#include "platform/ui/DesktopToolbarButton.h"

#include <QString>

namespace BindKit {

// The toolbar's New item: made with the caption "New" and the program's plusicon.
class NewToolbarButton : public platform::DesktopToolbarButton {
public:
    NewToolbarButton();

    QString DefaultCaption = QStringLiteral("New");
    // Has no failure text of its own: a failed press shows the toolbar's default text.
};

} // namespace BindKit
