#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {
class DesktopRadioGroup;
class DesktopUIControl;
class RowSet;
} // namespace platform

namespace BindKit {

class TableConnection;

// Fills "<$1>", "<$2>", ... in template with values in order; each replacement works on the
// text the previous one produced, so a value holding a later marker has it replaced too.
QString LocalizedMessage(const QString& templateText, const QStringList& values = {});

// A text arriving from the database is shown as UTF-8. QString texts are already decoded, so
// they come back unchanged; raw bytes are read as UTF-8.
QString EncodeUTF8(const QString& text);
QString EncodeUTF8(const QByteArray& bytes);

// Position of the first button of group whose caption equals caption (letter case ignored);
// -1 when none.
qint64 IndexOf(const platform::DesktopRadioGroup& group, const QString& caption);

// Position of the first column of rows named name (letter case ignored); 0 when none. A
// database error while the columns are read is shown in a message box and gives 0.
qint64 IndexOf(const platform::RowSet& rows, const QString& name);

// Binds one entry control to one of the window's connections and registers it there. Does
// nothing for a control that is no entry control or is bound already. A control whose table
// names no connection, or an empty list, leaves the control unbound (noted in the debug log).
void BindControl(platform::DesktopUIControl* control, const QList<TableConnection*>& connections);

} // namespace BindKit
