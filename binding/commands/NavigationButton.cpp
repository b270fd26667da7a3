/*
 * Maps a press on a segment to a row move on the bound TableConnection. commands() rebuilds the
 * present moves from the four flags in the order First, Previous, Next, Last, and the pressed
 * index picks from that list. Binding goes through bindCommandControl, and opening turns off
 * segment selection before raising Opening.
 */
#include "binding/commands/NavigationButton.h"

#include "binding/commands/ConnectionChoice.h"
#include "binding/connection/TableConnection.h"

namespace BindKit {

NavigationButton::NavigationButton(platform::DesktopWindow* window, const QString& name,
                                   platform::DesktopUIControl* parent)
    : platform::DesktopSegmentedButton(window, name, parent) {}

QStringList NavigationButton::commands() const {
    QStringList list;
    if (FirstRow)
        list << QStringLiteral("First");
    if (PreviousRow)
        list << QStringLiteral("Previous");
    if (NextRow)
        list << QStringLiteral("Next");
    if (LastRow)
        list << QStringLiteral("Last");
    return list;
}

void NavigationButton::Bind(const QList<TableConnection*>& connections) {
    bindCommandControl(*this, connections, [this](TableConnection* chosen) { chosen->BindNavigationButton(this); });
}

// Any move other than First, Previous or Next is Last; a press out of range or without a
// connection moves nothing but still raises Pressed.
void NavigationButton::handlePressed(int index) {
    const QStringList list = commands();
    if (index >= 0 && index < list.size() && Connector) {
        const QString move = list[index];
        if (move == QLatin1String("First"))
            Connector->MoveToFirstRow();
        else if (move == QLatin1String("Previous"))
            Connector->MoveToPreviousRow();
        else if (move == QLatin1String("Next"))
            Connector->MoveToNextRow();
        else
            Connector->MoveToLastRow();
    }
    if (Pressed)
        Pressed();
}

void NavigationButton::handleOpening() {
    SetSelectionStyle(SelectionStyles::None);
    if (Opening)
        Opening();
}

} // namespace BindKit
