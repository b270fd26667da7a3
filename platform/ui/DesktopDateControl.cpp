/*
 * Builds a date entry from three spin boxes for day, month and year, with slash labels between
 * them, inside a DateBox that moves Tab from one box to the next. The numbers themselves live in
 * the control's qint64 fields, and the spin boxes show them clamped to int. SetDay, SetMonth and
 * SetYear go through setPart. It writes the spin box with its signals blocked, then stores the
 * number and dispatches handleDateChanged only when the number differs. A user edit reaches
 * partEdited through valueChanged and takes the same compare, store and dispatch path.
 */
#include "platform/ui/DesktopDateControl.h"

#include "platform/core/EventDispatch.h"
#include "platform/ui/SectionField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace platform {

namespace {
// The editors show what an int can hold; the control's own numbers are never cut.
int shown(qint64 value) {
    // For example, 5000000000 is shown as 2147483647, while the field keeps 5000000000.
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Holds the day, month and year. Tab and Shift+Tab move between them, whether or not the control
// is a tab stop, and leave the control at either end for the window's next or previous stop.
class DateBox : public QWidget {
public:
    QWidget* parts[3] = {nullptr, nullptr, nullptr};

protected:
    // Finds the part that holds the focus and moves one part forward or back. Tab from the year
    // gives 3, which is out of range, and Shift+Tab from the day gives -1; both fall to the
    // default and leave the control. A disabled neighbour leaves the control too.
    bool focusNextPrevChild(bool next) override {
        QWidget* focus = focusWidget();
        for (int part = 0; part < 3; ++part) {
            // A part counts when the focus is on it or on any widget inside it.
            if (!focus || !(parts[part] == focus || parts[part]->isAncestorOf(focus)))
                continue;
            const int to = part + (next ? 1 : -1);
            if (to >= 0 && to < 3 && parts[to]->isEnabled()) {
                parts[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
            break;
        }
        return QWidget::focusNextPrevChild(next);
    }
};

} // namespace

DesktopDateControl::DesktopDateControl(DesktopWindow* window, const QString& name, DesktopUIControl* parent)
    : DesktopUIControl(window, name, parent) {
    auto* box = new DateBox();
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (int part = 0; part < 3; ++part) {
        if (part > 0) {
            auto* slash = new QLabel(QStringLiteral("/"), box);
            layout->addWidget(slash, 0);
        }
        auto* spin = new SectionField<QSpinBox>(box);
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        // The full int range means the spin box itself clamps nothing that shown() passes in.
        spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        spin->setMinimumWidth(10);
        // An ignored horizontal policy with a small minimum lets the layout share the width by
        // stretch alone.
        spin->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        spin->setAlignment(Qt::AlignCenter);
        spin->setValue(0);
        // The year gets stretch 2 and the day and month 1 each, so the year box is twice as wide.
        layout->addWidget(spin, part == 2 ? 2 : 1);
        QObject::connect(spin, &QSpinBox::valueChanged, this, [this, part] { partEdited(part); });
        m_parts[part] = spin;
        box->parts[part] = spin;
        watchInput(spin);
    }
    // Focus given to the box goes to the day.
    box->setFocusProxy(m_parts[0]);
    setWidget(box);
}

QWidget* DesktopDateControl::partWidget(int part) const {
    return part >= 0 && part < 3 ? m_parts[part] : nullptr;
}

QList<QWidget*> DesktopDateControl::tabWidgets() const {
    return {m_parts[0], m_parts[1], m_parts[2]};
}

void DesktopDateControl::SetDay(qint64 day) {
    setPart(0, day);
}
void DesktopDateControl::SetMonth(qint64 month) {
    setPart(1, month);
}
void DesktopDateControl::SetYear(qint64 year) {
    setPart(2, year);
}

void DesktopDateControl::setPart(int part, qint64 value) {
    qint64& slot = part == 0 ? m_day : part == 1 ? m_month : m_year;
    auto* spin = static_cast<QSpinBox*>(m_parts[part]);
    {
        // Without the blocker, setValue would run partEdited with the clamped int, which would
        // overwrite a larger qint64 in the field.
        const QSignalBlocker quiet(spin);
        spin->setValue(shown(value));
    }
    // The spin box is refreshed every time; the event follows only a real change of the stored
    // number.
    if (slot == value)
        return;
    slot = value;
    dispatchEvent([this] { handleDateChanged(); });
}

void DesktopDateControl::partEdited(int part) {
    const qint64 value = static_cast<QSpinBox*>(m_parts[part])->value();
    qint64& slot = part == 0 ? m_day : part == 1 ? m_month : m_year;
    if (slot == value)
        return;
    slot = value;
    dispatchEvent([this] { handleDateChanged(); });
}

void DesktopDateControl::handleDateChanged() {
    // DateChanged may be unset; subclasses can override this virtual instead.
    if (DateChanged)
        DateChanged();
}

} // namespace platform
