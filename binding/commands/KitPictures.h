#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace platform {
class Picture;
}

namespace BindKit {

// The kit's icons ("backicon", "minusicon", "editicon", "plusicon", "undoicon", "doneicon")
// belong to the program: it hands the kit a source for them at start-up. Without a source, or
// for a name it does not know, the kit gets nullptr and shows no icon.
using KitPictureSource = std::function<std::shared_ptr<platform::Picture>(const QString& name)>;
void setKitPictureSource(KitPictureSource source);
std::shared_ptr<platform::Picture> kitPicture(const QString& name);

} // namespace BindKit
