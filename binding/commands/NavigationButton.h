#pragma once

#include "binding/connection/Bindable.h"
#include "platform/ui/DesktopSegmentedButton.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace BindKit {

class TableConnection;

// A segmented button with First, Previous, Next and Last that steps the connection through
// the rows handed to its QueryRows. Its segments are one for each flag set, in that order.
class NavigationButton : public platform::DesktopSegmentedButton, public Bindable {
public:
    NavigationButton(platform::DesktopWindow* window, const QString& name,
                     platform::DesktopUIControl* parent = nullptr);

    bool FirstRow = false;
    bool PreviousRow = false;
    bool NextRow = false;
    bool LastRow = false;
    TableConnection* Connector = nullptr;
    QString Table;

    std::function<void()> Pressed;
    std::function<void()> Opening;

    void Bind(const QList<TableConnection*>& connections) override;

    // The present moves, in segment order.
    QStringList commands() const;

protected:
    void handlePressed(int index) override;
    void handleOpening() override;
};

} // namespace BindKit
