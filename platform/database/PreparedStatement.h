#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace platform {

class Database;
class DatabaseLink;
class RowSet;

// A statement with placeholders, prepared on one database by Database::Prepare, which
// hands it out as std::shared_ptr<PreparedStatement> (really the kind of the database:
// SQLitePreparedStatement, PostgreSQLPreparedStatement, MySQLPreparedStatement,
// ODBCPreparedStatement). Placeholders are "?" ("$1", "$2", ... on PostgreSQL); positions
// count from 0 in the order of the placeholders ("$1" is position 0).
//
// BindType(position, code) says how the value at that position is to be sent, with the
// bind codes of the statement's kind (constants on each kind); a value whose type differs
// is converted to it when it can be (the text "100" bound with an integer code goes as
// the integer 100). Without a bind type a value goes as it is.
class PreparedStatement {
public:
    virtual ~PreparedStatement();

    void Bind(int position, const QVariant& value);
    void BindType(int position, int bindCode);

    // Runs the statement with the bound values. Values given here replace the bound ones,
    // position by position from 0. Raise DatabaseException on failure, also when the
    // database has been closed.
    std::shared_ptr<RowSet> SelectSQL(const QVariantList& values = {});
    // The same, keeping only the named result columns (Database::SelectSQLColumns).
    std::shared_ptr<RowSet> SelectSQLColumns(const QStringList& columns, const QVariantList& values = {});
    void ExecuteSQL(const QVariantList& values = {});

    QString sql() const { return m_sql; }
    // The values as they will be sent, after the bind types have been applied.
    QVariantList boundValues() const;

protected:
    PreparedStatement(std::shared_ptr<DatabaseLink> database, QString sql);
    // Turns a value into what the bind code asks for; the kinds override it.
    virtual QVariant convert(const QVariant& value, int bindCode) const = 0;

    // Shared conversions for the kinds.
    static QVariant toInteger(const QVariant& value);
    static QVariant toDouble(const QVariant& value);
    static QVariant toText(const QVariant& value);
    static QVariant toBytes(const QVariant& value);

private:
    QVariantList valuesFor(const QVariantList& values) const;
    std::shared_ptr<DatabaseLink> m_database;
    QString m_sql;
    QHash<int, QVariant> m_values;
    QHash<int, int> m_types;
};

} // namespace platform
