#pragma once

#include "platform/graphics/Picture.h"

#include <QString>
#include <functional>

namespace BindKit {

// The kit's icons ("backicon", "minusicon", "editicon", "plusicon", "undoicon", "doneicon")
// belong to the program: it hands the kit a source for them at start-up. Without a source, or
// for a name it does not know, the kit gets a nil picture and shows no icon.
using KitPictureSource = std::function<platform::Picture(const QString& name)>;
void setKitPictureSource(KitPictureSource source);
platform::Picture kitPicture(const QString& name);

} // namespace BindKit
