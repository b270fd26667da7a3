#pragma once

#include "binding/controls/EntryControl.h"
#include "platform/ui/DesktopDateTimePicker.h"

#include <QDateTime>
#include <functional>

namespace BindKit {

// A date-time picker bound to one column, saved as SQL date-time text (date text in date
// mode). It always holds a date, so a mandatory picker never stops a save. A change while the
// picker is not bound is ignored altogether, the window's DateChanged included.
class DateTimePicker : public EntryControl<platform::DesktopDateTimePicker> {
public:
    DateTimePicker(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent = nullptr);

    std::function<void(const QDateTime& value)> DateChanged;
    std::function<void()> Opening;

    bool HasValue() const override; // always true

protected:
    void handleDateChanged(const QDateTime& value) override;
    void handleOpening() override;
};

} // namespace BindKit
