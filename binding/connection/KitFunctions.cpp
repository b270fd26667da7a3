/*
 * Holds the kit's free helpers: message templating, UTF-8 text conversion, lookups by caption or
 * column name, and the binding of an entry control to a table connection. BindControl fills in the
 * control's column from its window name and its table from the first connection when either is
 * unset. It then strips any schema prefix, finds the connection for that table, and only then
 * registers the control with that connection. A step that finds nothing logs and returns, leaving
 * the control unbound, so a later binding pass tries again.
 */
#include "binding/connection/KitFunctions.h"

#include "binding/connection/BindableWithData.h"
#include "binding/connection/TableConnection.h"
#include "platform/core/DebugLog.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/RowSet.h"
#include "platform/ui/DesktopRadioGroup.h"
#include "platform/ui/DesktopUIControl.h"
#include "platform/ui/MessageBox.h"

namespace BindKit {

QString LocalizedMessage(const QString& templateText, const QStringList& values) {
    QString result = templateText;
    for (qsizetype i = 0; i < values.size(); ++i)
        result.replace(QStringLiteral("<$%1>").arg(i + 1), values.at(i));
    return result;
}

QString EncodeUTF8(const QString& text) {
    return text;
}

QString EncodeUTF8(const QByteArray& bytes) {
    return QString::fromUtf8(bytes);
}

qint64 IndexOf(const platform::DesktopRadioGroup& group, const QString& caption) {
    const int count = group.Count();
    for (int i = 0; i < count; ++i) {
        if (group.ItemAt(i)->Caption().compare(caption, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

qint64 IndexOf(const platform::RowSet& rows, const QString& name) {
    try {
        const int last = rows.LastColumnIndex();
        for (int i = 0; i <= last; ++i) {
            if (rows.ColumnAt(i).Name().compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
    } catch (const platform::DatabaseException&) {
        platform::MessageBox(QStringLiteral("Error: This column not be found in the database: ") + name);
    }
    // Returned both when no name matches and after a reported error; it is the same value as a
    // match on the first column.
    return 0;
}

void BindControl(platform::DesktopUIControl* control, const QList<TableConnection*>& connections) {
    auto* bindable = dynamic_cast<BindableWithData*>(control);
    // A control that already holds a connection was bound by an earlier pass; returning here keeps
    // repeated binding passes harmless.
    if (!bindable || bindable->TableConnectionInstance())
        return;
    if (bindable->ColumnName().isEmpty())
        bindable->AssignColumnName(control->Name());
    if (bindable->TableName().isEmpty()) {
        // A control with no table of its own takes the window's first connection, whatever that
        // connection's table is.
        if (connections.isEmpty() || !connections.first()) {
            platform::DebugLog(QStringLiteral("BindKit: no table connection on the window for ") + control->Name());
            return;
        }
        bindable->AssignTableConnectionInstance(connections.first());
        bindable->AssignTableName(connections.first()->Table);
    } else {
        QString table = bindable->TableName();
        // Only the part after the first dot is kept, so "public.customers" becomes "customers".
        // That name is compared with each connection's Table, ignoring case; when nothing matches,
        // the instance stays null and the check below logs it.
        const qsizetype dot = table.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            table = table.mid(dot + 1);
        bindable->AssignTableName(table);
        for (TableConnection* connection : connections) {
            if (connection && connection->Table.compare(table, Qt::CaseInsensitive) == 0) {
                bindable->AssignTableConnectionInstance(connection);
                break;
            }
        }
    }
    TableConnection* connection = bindable->TableConnectionInstance();
    if (!connection) {
        platform::DebugLog(QStringLiteral("BindKit: no table connection for table \"%1\" of %2")
                               .arg(bindable->TableName(), control->Name()));
        return;
    }
    // Both paths above leave the table name equal to the chosen connection's Table, so the control
    // is registered there under its column name.
    if (bindable->TableName().compare(connection->Table, Qt::CaseInsensitive) == 0)
        connection->BindEntryControl(control, bindable->ColumnName());
}

} // namespace BindKit
