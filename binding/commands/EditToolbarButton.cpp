/*
 * Sets the caption from DefaultCaption and the editicon from the kit's picture source.
 */
#include "binding/commands/EditToolbarButton.h"

#include "binding/commands/KitPictures.h"

namespace BindKit {

EditToolbarButton::EditToolbarButton() {
    SetCaption(DefaultCaption);
    SetIcon(kitPicture(QStringLiteral("editicon")));
}

} // namespace BindKit
