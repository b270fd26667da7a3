/*
 * Keeps one process-wide picture source, replaced by each set; kitPicture returns a nil Picture
 * while none is set.
 */
#include "binding/commands/KitPictures.h"

namespace BindKit {

namespace {
KitPictureSource& source() {
    static KitPictureSource s;
    return s;
}
} // namespace

void setKitPictureSource(KitPictureSource pictureSource) {
    source() = std::move(pictureSource);
}

platform::Picture kitPicture(const QString& name) {
    return source() ? source()(name) : platform::Picture();
}

} // namespace BindKit
