/*
 * Sets the caption from DefaultCaption and the minusicon from the kit's picture source.
 */
#include "binding/commands/DeleteToolbarButton.h"

#include "binding/commands/KitPictures.h"

namespace BindKit {

DeleteToolbarButton::DeleteToolbarButton() {
    SetCaption(DefaultCaption);
    SetIcon(kitPicture(QStringLiteral("minusicon")));
}

} // namespace BindKit
