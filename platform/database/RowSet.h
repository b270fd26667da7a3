#pragma once

#include "platform/database/DatabaseColumn.h"
#include "platform/database/DatabaseRow.h"

#include <QString>
#include <memory>

namespace platform {

namespace detail {
class RowData;
}

// The result of a query, held wholly in memory so it moves both ways. Handed out as
// std::shared_ptr<RowSet> (Database::SelectSQL, PreparedStatement::SelectSQL): a null pointer
// is "no row set", and every holder of the pointer sees the same cursor.
//
// A new row set stands on its first row (AfterLastRow() at once when it has none).
// Column values are read from the current row; DatabaseColumn handles keep the row they
// were taken from.
class RowSet {
public:
    // An empty row set with no columns.
    RowSet();

    qint64 RowCount() const;
    int ColumnCount() const;
    int LastColumnIndex() const { return ColumnCount() - 1; }

    // Moving past the last row leaves the cursor after it (AfterLastRow() true); moving
    // before the first leaves it before it (BeforeFirstRow() true). Moving on from there
    // returns to the rows.
    void MoveToFirstRow();
    void MoveToNextRow();
    void MoveToPreviousRow();
    void MoveToLastRow();
    bool AfterLastRow() const;
    bool BeforeFirstRow() const;

    // The column of that name in the current row, compared ignoring case. A name the row set
    // has no column for raises DatabaseException. Without a current row the column reads
    // null and cannot be written.
    DatabaseColumn Column(const QString& name) const;
    // The column at a position from 0; raises DatabaseException outside 0..LastColumnIndex().
    DatabaseColumn ColumnAt(int index) const;
    // The position from 0 of the column of that name, found as Column finds it; raises
    // DatabaseException as Column does.
    int ColumnIndex(const QString& name) const;
    // The type code of the column at a position from 0 (ColumnType.h); raises
    // DatabaseException outside the columns.
    int ColumnType(int index) const;

    // Puts the current row into edit mode so its columns can be written. Raises
    // DatabaseException when there is no current row, the row set is closed, or it does not
    // come from one table of a database.
    void EditRow();
    // Writes the columns changed since EditRow back to the table, by the row's primary key
    // (or SQLite's rowid when the table has none and the query selected it), with bound
    // values, and ends edit mode. Raises DatabaseException when the row set is not in edit
    // mode, the key of the row cannot be found, or the database refuses the update.
    void SaveRow();
    // Releases the rows; afterwards Column and the moves raise DatabaseException.
    void Close();
    bool IsClosed() const;

    // The rows from first to last as DatabaseRow copies, for range-for. Iterate the pointer
    // itself, which keeps the row set alive for the loop:
    //     for (const DatabaseRow& row : db->SelectSQL(sql)) ...
    // (not *db->SelectSQL(sql): that row set dies before the loop starts).
    class const_iterator {
    public:
        DatabaseRow operator*() const;
        const_iterator& operator++() {
            ++m_row;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return m_row != other.m_row; }
        bool operator==(const const_iterator& other) const { return m_row == other.m_row; }

    private:
        friend class RowSet;
        const_iterator(std::shared_ptr<detail::RowData> data, qint64 row) : m_data(std::move(data)), m_row(row) {}
        std::shared_ptr<detail::RowData> m_data;
        qint64 m_row;
    };
    const_iterator begin() const { return const_iterator(m_data, 0); }
    const_iterator end() const { return const_iterator(m_data, RowCount()); }
    // A cell of the row at a position from 0, read without moving the cursor: its value (as
    // DatabaseColumn::Value gives it) and its text (as StringValue gives it). Null and empty
    // outside the rows and columns, and once the row set is closed.
    QVariant ValueAt(qint64 row, int column) const;
    QString StringValueAt(qint64 row, int column) const;
    // The same text as UTF-8, as StringValueAt(row, column).toUtf8() gives it, and like that
    // followed by a NUL. A stored text in plain ASCII is handed out where it lies, without a
    // copy, and stays valid until the row set is written to or closed.
    QByteArray Utf8StringValueAt(qint64 row, int column) const;
    // The row at a position from 0, as a copy; raises DatabaseException outside the rows.
    DatabaseRow RowAt(qint64 index) const;

private:
    friend class Database;
    explicit RowSet(std::shared_ptr<detail::RowData> data);
    void checkOpen() const;
    static DatabaseRow copyOfRow(const detail::RowData& data, qint64 index);
    std::shared_ptr<detail::RowData> m_data;
};

// Range-for over a std::shared_ptr<RowSet>; a null pointer has no rows.
inline RowSet::const_iterator begin(const std::shared_ptr<RowSet>& rows) {
    return rows ? rows->begin() : RowSet().begin();
}
inline RowSet::const_iterator end(const std::shared_ptr<RowSet>& rows) {
    return rows ? rows->end() : RowSet().end();
}

} // namespace platform
