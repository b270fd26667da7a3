/*
 * Stores result rows in one of two forms and reads cells from whichever is present. RawRows keeps
 * each cell as a fixed-size record, with all text and blob bytes in one shared buffer; RowData can
 * instead hold the rows as QVariant lists. materialize turns the raw form into lists once, after
 * which the rows can be changed. keptColumns and find match column names without regard to case.
 */
#include "platform/database/RowData.h"

#include <cstring>

namespace platform::detail {

void RawRows::addReal(double value) {
    qint64 bits = 0;
    // The double's bits are stored unchanged in the integer field and copied back in value, so NaN
    // and signed zero survive the round trip.
    std::memcpy(&bits, &value, sizeof bits);
    m_cells.push_back(Cell{bits, 0, Real});
}

void RawRows::addBytes(Kind kind, const char* data, int size) {
    // The offset is taken before appending, so it points at this cell's first byte; an empty cell
    // still records the current end of the buffer.
    const qint64 offset = qint64(m_bytes.size());
    if (size > 0)
        m_bytes.append(data, size_t(size));
    // A text ends in a NUL, so it can be handed on as a C string where it lies.
    if (kind == Text)
        m_bytes.push_back('\0');
    // A negative size is stored as 0.
    m_cells.push_back(Cell{offset, quint32(qMax(0, size)), kind});
}

const char* RawRows::asciiText(qint64 row, int column, qsizetype* size) const {
    if (row < 0 || column < 0 || column >= m_columns || row >= rowCount())
        return nullptr;
    // Cells are laid out row after row: row 2, column 1 of a 3-column result is cell 7.
    const Cell& cell = m_cells[size_t(row * m_columns + column)];
    if (cell.kind != Text)
        return nullptr;
    const char* text = m_bytes.data() + cell.number;
    // Any byte of 0x80 or above means the text is not ASCII, so the cell is not lent out.
    for (quint32 i = 0; i < cell.size; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return nullptr;
    *size = qsizetype(cell.size);
    return text;
}

QVariant RawRows::value(qint64 row, int column) const {
    if (row < 0 || column < 0 || column >= m_columns || row >= rowCount())
        return {};
    const Cell& cell = m_cells[size_t(row * m_columns + column)];
    switch (cell.kind) {
    case Integer:
        return QVariant(qlonglong(cell.number));
    case Real: {
        double value = 0;
        std::memcpy(&value, &cell.number, sizeof value);
        return QVariant(value);
    }
    case Text:
        return QVariant(QString::fromUtf8(m_bytes.data() + cell.number, qsizetype(cell.size)));
    case Blob:
        return QVariant(QByteArray(m_bytes.data() + cell.number, qsizetype(cell.size)));
    default:
        return {};
    }
}

QVariant RowData::value(qint64 row, int column) const {
    if (raw)
        return raw->value(row, column);
    if (row < 0 || row >= rows.size())
        return {};
    const QVariantList& values = rows[row];
    return column >= 0 && column < values.size() ? values[column] : QVariant();
}

QVariantList RowData::rowValues(qint64 row) const {
    if (!raw)
        return row >= 0 && row < rows.size() ? rows[row] : QVariantList();
    QVariantList values;
    values.reserve(raw->columnCount());
    for (int c = 0; c < raw->columnCount(); ++c)
        values.append(raw->value(row, c));
    return values;
}

void RowData::materialize() {
    if (!raw)
        return;
    QList<QVariantList> values;
    values.reserve(raw->rowCount());
    // The values are read through rowValues before raw is reset, because rowValues still reads
    // from raw.
    for (qint64 r = 0; r < raw->rowCount(); ++r)
        values.append(rowValues(r));
    raw.reset();
    rows = std::move(values);
}

QList<int> keptColumns(const QList<ColumnInfo>& columns, const QStringList* keep) {
    QList<int> kept;
    for (int i = 0; i < columns.size(); ++i)
        if (!keep || keep->contains(columns[i].name, Qt::CaseInsensitive))
            kept.append(i);
    return kept;
}

int RowData::find(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace platform::detail
