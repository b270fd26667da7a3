#pragma once

#include <QPointer>
#include <QString>

#include "platform/ui/DesktopUIControl.h"

namespace BindKit {

// One bound entry control of a table connection: the control and its column name in lower case.
struct BoundControlEntry {
    QPointer<platform::DesktopUIControl> control;
    QString Column;
};

} // namespace BindKit
