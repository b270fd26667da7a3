#pragma once

#include "platform/ui/DesktopUIControl.h"

namespace platform {

// A framed box with a caption; controls made with it as their parent lie inside it.
class DesktopGroupBox : public DesktopUIControl {
    Q_OBJECT
public:
    DesktopGroupBox(DesktopWindow* window, const QString& name, DesktopUIControl* parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString& caption);
};

} // namespace platform
