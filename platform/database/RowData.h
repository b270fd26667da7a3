#pragma once

#include "platform/database/ColumnType.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class DatabaseLink;

namespace detail {

// What the layer knows of one column of a result or a row.
struct ColumnInfo {
    QString name;
    // The declared type's code, or -1 when the database reported none (the value decides).
    int declaredType = -1;
    // The table and the table's own column name the value comes from, where known.
    QString table;
    QString origin;
};

// Rows as the database library handed them over, kept in their raw form (a number, or bytes in
// one shared buffer) and turned into values only when a cell is read: a long result costs a
// copy of its bytes, not a QVariant and a UTF-16 string for every cell.
class RawRows {
public:
    enum Kind : quint8 { Integer = 1, Real = 2, Text = 3, Blob = 4, Null = 5 };

    explicit RawRows(int columns) : m_columns(columns) {}

    qint64 rowCount() const { return m_columns > 0 ? qint64(m_cells.size()) / m_columns : m_rowsWithoutColumns; }
    int columnCount() const { return m_columns; }
    // The value as the QtSql drivers give it: qlonglong, double, QString, QByteArray or null.
    QVariant value(qint64 row, int column) const;
    // The bytes of a text cell that is plain ASCII, which read the same as UTF-8 and as the
    // QString value gives them, followed by a NUL in place; nullptr for any other cell.
    const char* asciiText(qint64 row, int column, qsizetype* size) const;

    // Filling, a row at a time: one add per column, then endRow.
    void addInteger(qint64 value) { m_cells.push_back(Cell{value, 0, Integer}); }
    void addReal(double value);
    void addBytes(Kind kind, const char* data, int size);
    void addNull() { m_cells.push_back(Cell{0, 0, Null}); }
    void endRow() {
        if (m_columns == 0)
            ++m_rowsWithoutColumns;
    }

private:
    struct Cell {
        qint64 number; // the integer, the double's bits, or the bytes' offset in m_bytes
        quint32 size;  // the bytes' length
        quint8 kind;
    };
    int m_columns;
    qint64 m_rowsWithoutColumns = 0;
    std::vector<Cell> m_cells;
    std::string m_bytes;
};

// The positions of the result columns a query keeps, in result order: all of them without a
// list, else those whose name is in the list (case ignored).
QList<int> keptColumns(const QList<ColumnInfo>& columns, const QStringList* keep);

// The storage behind RowSet, DatabaseRow and the DatabaseColumn handles onto them.
class RowData {
public:
    QList<ColumnInfo> columns;
    // The rows, as values; empty while the rows are held raw.
    QList<QVariantList> rows;
    // The rows in their raw form, until something writes to them (materialize).
    std::shared_ptr<const RawRows> raw;

    qint64 rowCount() const { return raw ? raw->rowCount() : rows.size(); }
    // A cell's value; null outside the rows and columns.
    QVariant value(qint64 row, int column) const;
    QVariantList rowValues(qint64 row) const;
    // Turns raw rows into values, so they can be written.
    void materialize();

    // Row sets only: the cursor (-1 before the first row, rows.size() after the last), the
    // query that made them and the database to write edits back to.
    bool isRowSet = false;
    qint64 current = 0;
    bool closed = false;
    QString sql;
    std::shared_ptr<DatabaseLink> database;

    // Edit mode of a row set: the row being edited, its values before the edit and the
    // columns written since.
    bool editing = false;
    qint64 editRow = -1;
    QVariantList originalValues;
    QSet<int> changed;

    // The column of that name, ignoring case; -1 when none.
    int find(const QString& name) const;
    bool hasCurrentRow() const { return current >= 0 && current < rowCount(); }
};

} // namespace detail
} // namespace platform
