#pragma once

#include "binding/commands/SearchQueryBuilder.h"
#include "binding/connection/Bindable.h"
#include "platform/ui/DesktopSearchField.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class PreparedStatement;
}

namespace BindKit {

class TableConnection;

// The search box beside a result list: at every change of its text it searches the table of
// its connection over Columns (or the list's columns) and hands the rows to the result list
// its connection has bound.
class SearchField : public platform::DesktopSearchField, public Bindable {
public:
    SearchField(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent = nullptr);

    QString Table; // empty: the window's first connection, whose table it takes
    TableConnection* Connector = nullptr;
    bool ShowAllRowsByDefault = false; // the connection lists every row when it opens
    QString Columns;                   // searched columns, separated by ","; spaces ignored
    QString ToolTipMessage = QStringLiteral(
        "Text values are found that begin with the text you enter. For numeric values you can use >, < or to "
        "search for a range, separate the two numbers with three periods. For example, 10...50.");
    QString HintPrefix = QStringLiteral("Search");

    std::function<void()> TextChanged;
    // Given the key before it reaches the text; true keeps it out.
    std::function<bool(const QString& key)> KeyDown;
    // Given 0 (database error), 1 (no connection) or 2 (no result list); the text replaces the
    // default message, an empty text shows nothing.
    std::function<QString(int code)> Error;

    void Bind(const QList<TableConnection*>& connections) override;
    void Search();
    void UpdateHint();

    // The statement of the latest search with a text (nullptr before the first).
    std::shared_ptr<platform::PreparedStatement> preparedStatement() const { return ps; }

    // The key filter, given the typed key: true keeps the key out.
    bool filterKey(const QString& key);

protected:
    bool handleKeyDown(const QString& key) override;
    void handleTextChanged() override;

private:
    // Empties the bound result list and fills it with the rows text finds (none for no text),
    // keeping the connection's row selected when the rows of an earlier search are put back.
    void fillList(const std::optional<QString>& text, bool keepingTheConnectionsRow);
    QString SQLQuery(const QString& text);
    QStringList ColumnsToQuery() const;
    static QString CleanUpCommas(const QString& columns);
    QString WhereClause(const QString& statementStart, const QStringList& columns, const QString& text);
    void reportError(int code, const QString& defaultText);

    std::shared_ptr<platform::PreparedStatement> ps;
    // The text of the latest search that happened (none before the first).
    std::optional<QString> m_searchedText;
    bool m_puttingTextBack = false;
};

} // namespace BindKit
