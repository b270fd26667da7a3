/*
 * Sets the caption from DefaultCaption and the plusicon from the kit's picture source, and enables
 * the button.
 */
#include "binding/commands/NewToolbarButton.h"

#include "binding/commands/KitPictures.h"

namespace BindKit {

NewToolbarButton::NewToolbarButton() {
    SetCaption(DefaultCaption);
    SetIcon(kitPicture(QStringLiteral("plusicon")));
    SetEnabled(true);
}

} // namespace BindKit
