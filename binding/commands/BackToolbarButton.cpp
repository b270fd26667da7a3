/*
 * Sets the caption from DefaultCaption and the backicon from the kit's picture source.
 */
#include "binding/commands/BackToolbarButton.h"

#include "binding/commands/KitPictures.h"

namespace BindKit {

BackToolbarButton::BackToolbarButton() {
    SetCaption(DefaultCaption);
    SetIcon(kitPicture(QStringLiteral("backicon")));
}

} // namespace BindKit
