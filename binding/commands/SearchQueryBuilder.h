#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace BindKit {

// Turns the text typed into a search field into one statement over the searched columns: text
// columns match by prefix in any letter case, numeric columns by "=", ">" or "<" or by a range
// written "low...high". Every typed value is bound, never written into the statement.
class SearchQueryBuilder {
public:
    enum class Kind { SQLite, PostgreSQL, MySQL, ODBC };

    struct Binding {
        int position = 0;
        int bindCode = 0;
        QVariant value;
    };

    struct Query {
        QString sql;
        QList<Binding> bindings; // one per placeholder, in placeholder order
    };

    // The column groups by type code (platform::ColumnType).
    static bool isTextType(int typeCode);
    static bool isNumericType(int typeCode);

    // statementStart: "SELECT * FROM " and the table; columns: the searched column names;
    // columnType: the type code of a column by name (0 for an unknown name); text: the search
    // text, not empty.
    static Query build(Kind kind, const QString& statementStart, const QStringList& columns,
                       const std::function<int(const QString& column)>& columnType, const QString& text);

    // The bind code of a value of a column type on a database kind: one of the constants of that
    // kind's prepared statement (platform::SQLitePreparedStatement, ...), 0 when there is none.
    static int bindCode(Kind kind, int typeCode);
};

} // namespace BindKit
