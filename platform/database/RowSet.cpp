/*
 * A row set is a cursor over a shared RowData, which holds the cursor, the rows and the edit
 * state; DatabaseColumn handles read through the same data. The move calls keep current between -1
 * and rowCount. Column reads at the current row. An edit runs from EditRow, through writes that
 * mark columns in changed, to SaveRow, which hands the RowData to the database to write back.
 * After Close, most calls throw and the counts read 0.
 */
#include "platform/database/RowSet.h"

#include "platform/database/Database.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/DatabaseLink.h"
#include "platform/database/RowData.h"

namespace platform {

RowSet::RowSet() : m_data(std::make_shared<detail::RowData>()) {
    m_data->isRowSet = true;
}

RowSet::RowSet(std::shared_ptr<detail::RowData> data) : m_data(std::move(data)) {
    m_data->isRowSet = true;
    // A row set built over existing data starts on its first row, whatever cursor the data held
    // before.
    m_data->current = 0;
}

void RowSet::checkOpen() const {
    if (m_data->closed)
        throw DatabaseException(QStringLiteral("The row set is closed."));
}

qint64 RowSet::RowCount() const {
    return m_data->closed ? 0 : m_data->rowCount();
}

int RowSet::ColumnCount() const {
    return m_data->closed ? 0 : m_data->columns.size();
}

void RowSet::MoveToFirstRow() {
    checkOpen();
    m_data->current = 0;
}

void RowSet::MoveToNextRow() {
    checkOpen();
    // The cursor stops at rowCount, one past the last row, where AfterLastRow turns true.
    if (m_data->current < m_data->rowCount())
        ++m_data->current;
}

void RowSet::MoveToPreviousRow() {
    checkOpen();
    // Likewise, the cursor stops at -1, before the first row.
    if (m_data->current >= 0)
        --m_data->current;
}

void RowSet::MoveToLastRow() {
    checkOpen();
    // On an empty set this gives -1, so BeforeFirstRow holds.
    m_data->current = m_data->rowCount() - 1;
}

bool RowSet::AfterLastRow() const {
    return m_data->closed || m_data->current >= m_data->rowCount();
}

bool RowSet::BeforeFirstRow() const {
    // An empty set always counts as before the first row.
    return m_data->closed || m_data->current < 0 || m_data->rowCount() == 0;
}

DatabaseColumn RowSet::Column(const QString& name) const {
    const int column = ColumnIndex(name);
    // ColumnIndex throws for an unknown name, so the index is valid here. The handle is tied to
    // the row that is current at the time of the call.
    return DatabaseColumn(m_data, static_cast<int>(m_data->current), column, m_data->columns[column].name);
}

int RowSet::ColumnIndex(const QString& name) const {
    checkOpen();
    const int column = m_data->find(name);
    if (column < 0)
        throw DatabaseException(QStringLiteral("The row set has no column named %1.").arg(name));
    return column;
}

DatabaseColumn RowSet::ColumnAt(int index) const {
    checkOpen();
    if (index < 0 || index >= m_data->columns.size())
        throw DatabaseException(QStringLiteral("The row set has no column at position %1.").arg(index));
    return DatabaseColumn(m_data, static_cast<int>(m_data->current), index, m_data->columns[index].name);
}

int RowSet::ColumnType(int index) const {
    checkOpen();
    if (index < 0 || index >= m_data->columns.size())
        throw DatabaseException(QStringLiteral("The row set has no column at position %1.").arg(index));
    const detail::ColumnInfo& column = m_data->columns[index];
    // A declared type from the database wins. Otherwise every row is scanned until a value gives a
    // type other than Null; a column holding only nulls reports Null.
    if (column.declaredType >= 0)
        return column.declaredType;
    // Without a declared type, the first value that is not null tells the kind.
    for (qint64 row = 0; row < m_data->rowCount(); ++row) {
        const int code = columnTypeCodeForValue(m_data->value(row, index));
        if (code != ColumnType::Null)
            return code;
    }
    return ColumnType::Null;
}

void RowSet::EditRow() {
    checkOpen();
    if (!m_data->hasCurrentRow())
        throw DatabaseException(QStringLiteral("There is no current row to edit."));
    if (!m_data->database || !m_data->database->database)
        throw DatabaseException(QStringLiteral("The row set is not connected to a database."));
    // Asking again for the row already in edit mode keeps the changes made so far.
    if (m_data->editing && m_data->editRow == m_data->current)
        return;
    // Starting on another row takes a snapshot of that row's values and clears the changed columns
    // recorded for the earlier row.
    m_data->editing = true;
    m_data->editRow = m_data->current;
    m_data->originalValues = m_data->rowValues(m_data->current);
    m_data->changed.clear();
}

void RowSet::SaveRow() {
    checkOpen();
    if (!m_data->editing)
        throw DatabaseException(QStringLiteral("The row set is not being edited; call EditRow first."));
    if (!m_data->database || !m_data->database->database)
        throw DatabaseException(QStringLiteral("The database of the row set has been closed."));
    // When no column has changed, nothing is sent to the database, but the edit still ends.
    if (!m_data->changed.isEmpty())
        m_data->database->database->saveRow(*m_data);
    m_data->editing = false;
    m_data->editRow = -1;
    m_data->originalValues.clear();
    m_data->changed.clear();
}

void RowSet::Close() {
    m_data->closed = true;
    m_data->editing = false;
    m_data->rows.clear();
    // Closing drops both forms of the rows. The column list stays, but ColumnCount reads 0.
    m_data->raw.reset();
}

bool RowSet::IsClosed() const {
    return m_data->closed;
}

DatabaseRow RowSet::copyOfRow(const detail::RowData& data, qint64 index) {
    if (data.closed)
        throw DatabaseException(QStringLiteral("The row set is closed."));
    if (index < 0 || index >= data.rowCount())
        throw DatabaseException(QStringLiteral("The row set has no row at position %1.").arg(index));
    // The copy takes the row's values and the columns into its own RowData, so later moves, edits
    // or a Close leave it unaffected.
    auto copy = std::make_shared<detail::RowData>();
    copy->columns = data.columns;
    copy->rows.append(data.rowValues(index));
    return DatabaseRow(copy);
}

QVariant RowSet::ValueAt(qint64 row, int column) const {
    if (m_data->closed || column < 0 || column >= m_data->columns.size())
        return {};
    // A row out of range gives null through RowData::value instead of throwing.
    return m_data->value(row, column);
}

QString RowSet::StringValueAt(qint64 row, int column) const {
    if (m_data->closed || column < 0 || column >= m_data->columns.size())
        return {};
    return DatabaseColumn(m_data, int(row), column, m_data->columns[column].name).StringValue();
}

QByteArray RowSet::Utf8StringValueAt(qint64 row, int column) const {
    // Only raw rows can be lent without a copy. A pure-ASCII text cell is wrapped where it lies by
    // fromRawData, which stays valid only while those raw rows exist. Any other cell goes through
    // StringValue and is encoded.
    if (!m_data->closed && m_data->raw && column >= 0 && column < m_data->columns.size()) {
        qsizetype size = 0;
        if (const char* text = m_data->raw->asciiText(row, column, &size))
            return QByteArray::fromRawData(text, size);
    }
    return StringValueAt(row, column).toUtf8();
}

DatabaseRow RowSet::RowAt(qint64 index) const {
    return copyOfRow(*m_data, index);
}

DatabaseRow RowSet::const_iterator::operator*() const {
    // Dereferencing makes a copy of the row, the same as RowAt.
    return copyOfRow(*m_data, m_row);
}

} // namespace platform
