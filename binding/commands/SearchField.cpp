#include "binding/commands/SearchField.h"

#include "binding/commands/ConnectionChoice.h"
#include "binding/commands/QueryRowsListBox.h"
#include "binding/connection/TableConnection.h"
#include "binding/controls/ChoiceFill.h"
#include "platform/core/RuntimeException.h"
#include "platform/core/System.h"
#include "platform/database/Database.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/MySQLCommunityServer.h"
#include "platform/database/ODBCDatabase.h"
#include "platform/database/PostgreSQLDatabase.h"
#include "platform/database/SQLiteDatabase.h"

#include <QScopedValueRollback>

namespace BindKit {

SearchField::SearchField(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent)
    : platform::DesktopSearchField(window, name, parent) {}

void SearchField::Bind(const QList<TableConnection*>& connections) {
    bindCommandControl(*this, connections, [this](TableConnection* chosen) {
        if (Table.isEmpty())
            Table = chosen->Table;
        chosen->BindSearchField(this);
    });
}

bool SearchField::filterKey(const QString& key) {
    const QString text = Text();
    if (key == QLatin1String(">") || key == QLatin1String("<")) {
        // A range ("10...50") cannot take a comparison sign.
        if (text.contains(QLatin1String(".."))) {
            platform::Beep();
            return true;
        }
    } else if (key == QLatin1String(".")) {
        // A comparison ("<12.5") takes one decimal point; a range keeps taking its points.
        if (text.contains(QLatin1Char('.')) &&
            (text.startsWith(QLatin1Char('>')) || text.startsWith(QLatin1Char('<')))) {
            platform::Beep();
            return true;
        }
    }
    return KeyDown ? KeyDown(key) : false;
}

bool SearchField::handleKeyDown(const QString& key) {
    return filterKey(key);
}

void SearchField::handleTextChanged() {
    if (Connector && !m_puttingTextBack)
        Search();
    if (TextChanged)
        TextChanged();
}

void SearchField::Search() {
    if (!Connector) {
        platform::Beep();
        reportError(1, QStringLiteral("The Connector is nil."));
        return;
    }
    if (!Connector->BoundQueryRowsListBox()) {
        platform::Beep();
        reportError(2, QStringLiteral("The BoundQueryRowsListBox is nil."));
        return;
    }
    const QString text = Text();
    const int cancelledBefore = Connector->cancelledLoads();
    fillList(text, false);
    if (Connector->cancelledLoads() == cancelledBefore) {
        m_searchedText = text;
        return;
    }
    // The person chose to keep an edit rather than load the row this search found first: the
    // search did not happen. The field and the list go back to the search before it, with the
    // row being edited selected, so they never show two different searches.
    {
        const QScopedValueRollback<bool> puttingBack(m_puttingTextBack, true);
        SetText(m_searchedText.value_or(QString()));
    }
    fillList(m_searchedText, true);
}

void SearchField::fillList(const std::optional<QString>& text, bool keepingTheConnectionsRow) {
    QueryRowsListBox* list = Connector->BoundQueryRowsListBox();
    // The form learns of the new selection once the new rows are in (when this returns), and
    // before any error is shown, so an error never stands beside a row the list no longer holds.
    list->BeginRowsReplacement(keepingTheConnectionsRow);
    struct Replacement {
        QueryRowsListBox* list;
        ~Replacement() { list->EndRowsReplacement(); }
    } replacement{list};
    try {
        // Emptied before the query, so a failed search leaves no stale rows behind.
        list->RemoveAllRows();
        if (!text)
            return;
        if (!Connector->Connection)
            throw platform::NilObjectException(QStringLiteral("The table connection has no database."));
        const QString sql = QStringLiteral("SELECT * FROM ") + Table;
        // Only the columns the list shows and the key are read from each row found.
        std::shared_ptr<platform::RowSet> rows;
        if (text->isEmpty()) {
            rows = Connector->Connection->SelectSQLColumns(sql, list->ColumnsRead());
        } else {
            SQLQuery(*text);
            rows = ps->SelectSQLColumns(list->ColumnsRead());
        }
        list->SetQueryRows(rows);
    } catch (const platform::DatabaseException& error) {
        list->EndRowsReplacement();
        reportError(0, QStringLiteral("Database Error: ") + error.Message);
    } catch (const platform::NilObjectException&) {
        list->EndRowsReplacement();
        platform::Beep();
        if (!Connector)
            reportError(1, QStringLiteral("The Connector is nil."));
        else if (!Connector->BoundQueryRowsListBox())
            reportError(2, QStringLiteral("The BoundQueryRowsListBox is nil."));
    }
}

void SearchField::UpdateHint() {
    if (!Columns.isEmpty()) {
        SetHint(HintPrefix + QStringLiteral(": ") + CleanUpCommas(Columns));
    } else if (Connector && Connector->BoundQueryRowsListBox()) {
        SetHint(HintPrefix + QStringLiteral(": ") + CleanUpCommas(Connector->BoundQueryRowsListBox()->Columns));
    }
}

QString SearchField::SQLQuery(const QString& text) {
    return WhereClause(QStringLiteral("SELECT * FROM ") + Table, ColumnsToQuery(), text);
}

QStringList SearchField::ColumnsToQuery() const {
    QString columns = Columns;
    if (columns.isEmpty()) {
        if (!Connector)
            throw platform::NilObjectException(QStringLiteral("The Connector is nil."));
        QueryRowsListBox* list = Connector->BoundQueryRowsListBox();
        if (!list)
            throw platform::NilObjectException(QStringLiteral("The BoundQueryRowsListBox is nil."));
        columns = list->Columns;
    }
    columns.remove(QLatin1Char(' '));
    return columns.split(QLatin1Char(','));
}

QString SearchField::CleanUpCommas(const QString& columns) {
    QString cleaned = columns;
    cleaned.remove(QLatin1Char(' '));
    cleaned.replace(QLatin1Char(','), QStringLiteral(", "));
    return cleaned;
}

QString SearchField::WhereClause(const QString& statementStart, const QStringList& columns, const QString& text) {
    if (!Connector || !Connector->Connection)
        throw platform::NilObjectException(QStringLiteral("The table connection has no database."));
    platform::Database* db = Connector->Connection.get();

    // The kinds are tested in this order because a kind may derive from another.
    SearchQueryBuilder::Kind kind;
    if (dynamic_cast<platform::MySQLCommunityServer*>(db))
        kind = SearchQueryBuilder::Kind::MySQL;
    else if (dynamic_cast<platform::ODBCDatabase*>(db))
        kind = SearchQueryBuilder::Kind::ODBC;
    else if (dynamic_cast<platform::PostgreSQLDatabase*>(db))
        kind = SearchQueryBuilder::Kind::PostgreSQL;
    else if (dynamic_cast<platform::SQLiteDatabase*>(db))
        kind = SearchQueryBuilder::Kind::SQLite;
    else
        // Running the previous search's statement instead would show rows of another search.
        throw platform::DatabaseException(QStringLiteral("This kind of database cannot be searched."));

    TableConnection* connection = Connector;
    const SearchQueryBuilder::Query query = SearchQueryBuilder::build(
        kind, statementStart, columns,
        [connection](const QString& column) { return int(connection->TableColumnType(column)); }, text);

    ps = db->Prepare(query.sql);
    for (const SearchQueryBuilder::Binding& binding : query.bindings) {
        ps->BindType(binding.position, binding.bindCode);
        ps->Bind(binding.position, binding.value);
    }
    return query.sql;
}

void SearchField::reportError(int code, const QString& defaultText) {
    if (defaultText.isEmpty())
        return;
    std::function<QString()> handler;
    if (Error)
        handler = [this, code]() { return Error(code); };
    reportControlError(handler, defaultText);
}

} // namespace BindKit
