#include "platform/ui/DesktopTextControl.h"

namespace platform {

void DesktopTextControl::handleTextChanged() {
    if (TextChanged)
        TextChanged();
}

} // namespace platform
