#pragma once

#include "binding/connection/Bindable.h"
#include "platform/ui/DesktopSegmentedButton.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace BindKit {

class TableConnection;

// A segmented button driving the connection's row commands Delete, New, Undo and Edit (Edit
// reads "Done" while a row is entered or edited, and saves it). Its segments are, in this
// order, one for each command flag that is set; a press is mapped by position.
class EditingButton : public platform::DesktopSegmentedButton, public Bindable {
public:
    EditingButton(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent = nullptr);

    bool NewRow = false;
    bool EditRow = false;
    bool DeleteRow = false;
    bool UndoRowChanges = false;
    TableConnection* Connector = nullptr;
    QString Table; // empty: the window's first connection

    // Raised after every press, once the command has run.
    std::function<void()> Pressed;
    std::function<void()> Opening;
    // Given "Delete", "New", "Undo" or "Edit" when the command failed with a database error;
    // the text replaces the default message, an empty text shows nothing.
    std::function<QString(const QString& command)> Error;

    void Bind(const QList<TableConnection*>& connections) override;
    // The Edit segment's caption; nothing without an Edit segment.
    void SetEditButtonCaption(const QString& caption);
    // The position of a command among the present ones (letter case ignored); -1 when absent.
    int ButtonIndex(const QString& name) const;

    // The present commands, in segment order.
    QStringList commands() const;

protected:
    void handlePressed(int index) override;
    void handleOpening() override;
    void handleClosing() override;

private:
    void reportFailure(const QString& command, const QString& defaultText);
};

} // namespace BindKit
