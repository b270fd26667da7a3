/*
 * Makes the Undo toolbar item: disabled, with its default caption and the kit's undoicon picture.
 */
#include "binding/commands/UndoToolbarButton.h"

#include "binding/commands/KitPictures.h"

namespace BindKit {

UndoToolbarButton::UndoToolbarButton() {
    SetCaption(DefaultCaption);
    SetIcon(kitPicture(QStringLiteral("undoicon")));
    SetEnabled(false);
}

} // namespace BindKit
