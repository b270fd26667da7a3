/*
 * Implements the DatabaseColumn handle over shared RowData. Every reader goes through Value(),
 * which resolves the column position and returns null when the row or column is out of range or
 * the row set is closed; each typed reader then converts that QVariant, falling back to parsing
 * StringValue() text. Every setter goes through SetValue. On a free-standing DatabaseRow it
 * appends an unknown column to every row on first write. On a row set it requires edit mode on the
 * edited row, materializes the data, and records the column index in changed, so only edited
 * columns are written back.
 */
#include "platform/database/DatabaseColumn.h"

#include "platform/core/Values.h"
#include "platform/database/ColumnType.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/RowData.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {

// The same form is used to read date-times as text and to store them in SetDateTimeValue, so a
// stored value reads back through DateTimeValue's first format.
const QString sqlDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Cuts a double toward zero. NaN maps to 0, and values at or beyond the qint64 range map to its
// ends, because a plain cast of those is undefined. For example, -3.9 gives -3 and 1e20 gives the
// qint64 maximum.
qint64 truncateToInteger(double number) {
    if (std::isnan(number))
        return 0;
    if (number >= 9.2233720368547758e18)
        return std::numeric_limits<qint64>::max();
    if (number <= -9.2233720368547758e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(number);
}

} // namespace

DatabaseColumn::DatabaseColumn(std::shared_ptr<detail::RowData> data, int row, int column, QString name)
    : m_data(std::move(data)), m_row(row), m_column(column), m_name(std::move(name)) {}

// The cached position is checked only against the current column count. When it is out of range,
// the name is looked up again and the result is cached through the mutable m_column. A position
// that is in range is trusted without comparing names. The result is -1 for a detached handle or a
// name that is not found.
int DatabaseColumn::resolvedColumn() const {
    if (!m_data)
        return -1;
    // A DatabaseRow column may be written into the row after the handle was made.
    if (m_column < 0 || m_column >= m_data->columns.size())
        m_column = m_data->find(m_name);
    return m_column;
}

QString DatabaseColumn::Name() const {
    const int column = resolvedColumn();
    return column >= 0 ? m_data->columns[column].name : m_name;
}

// A negative declaredType means the type is unknown, as for a column created by SetValue, which
// declares -1; the code of the held value is then used instead.
int DatabaseColumn::Type() const {
    const int column = resolvedColumn();
    if (column >= 0 && m_data->columns[column].declaredType >= 0)
        return m_data->columns[column].declaredType;
    return columnTypeCodeForValue(Value());
}

QVariant DatabaseColumn::Value() const {
    const int column = resolvedColumn();
    // A closed row set or a row outside the data reads as a null QVariant, which every typed
    // reader turns into its empty value.
    if (column < 0 || m_row < 0 || m_row >= m_data->rowCount() || m_data->closed)
        return {};
    return m_data->value(m_row, column);
}

QString DatabaseColumn::StringValue() const {
    const QVariant value = Value();
    if (isNullValue(value))
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(sqlDateTimeFormat);
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    // Bool writes as "1" or "0" rather than "true"/"false", so the text form of a flag also parses
    // as a number.
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return value.toString();
    }
}

qint64 DatabaseColumn::IntegerValue() const {
    const QVariant value = Value();
    if (isNullValue(value))
        return 0;
    // Floating values go through truncateToInteger so the fraction is cut and NaN or out-of-range
    // values stay defined.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return truncateToInteger(value.toDouble());
    if (isNumberType(value))
        return value.toLongLong();
    // Text is tried first as a whole number and then as a decimal that is truncated. For example,
    // " 12.7 " gives 12, while "abc" gives 0.
    const QString text = StringValue().trimmed();
    bool ok = false;
    const qint64 whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    const double number = text.toDouble(&ok);
    return ok ? truncateToInteger(number) : 0;
}

double DatabaseColumn::DoubleValue() const {
    const QVariant value = Value();
    if (isNullValue(value))
        return 0;
    if (isNumberType(value))
        return value.toDouble();
    bool ok = false;
    const double number = StringValue().trimmed().toDouble(&ok);
    return ok ? number : 0;
}

bool DatabaseColumn::BooleanValue() const {
    const QVariant value = Value();
    if (isNullValue(value))
        return false;
    if (isNumberType(value))
        return value.toDouble() != 0;
    // "TRUE" and "Yes" count as true in any case, and "1.5" counts as true. "no", "false" and
    // "abc" fail the number parse and read false.
    const QString text = StringValue().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && number != 0;
}

QDateTime DatabaseColumn::DateTimeValue() const {
    const QVariant value = Value();
    if (isNullValue(value))
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    const QString text = StringValue().trimmed();
    // The formats are tried in order, then a bare date at midnight, then Qt's ISO parser; the
    // result is invalid when none matches.
    for (const QString& format :
         {sqlDateTimeFormat, QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
          QStringLiteral("yyyy-MM-ddTHH:mm"), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")}) {
        const QDateTime parsed = QDateTime::fromString(text, format);
        if (parsed.isValid())
            return parsed;
    }
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid())
        return QDateTime(date, QTime(0, 0));
    return QDateTime::fromString(text, Qt::ISODate);
}

QByteArray DatabaseColumn::BlobValue() const {
    const QVariant value = Value();
    if (isNullValue(value))
        return {};
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    return StringValue().toUtf8();
}

void DatabaseColumn::SetDateTimeValue(const QDateTime& value) {
    // An invalid date-time is written as null rather than as empty text.
    SetValue(value.isValid() ? QVariant(value.toString(sqlDateTimeFormat)) : QVariant());
}

void DatabaseColumn::SetValue(const QVariant& value) {
    if (!m_data)
        throw DatabaseException(QStringLiteral("The column belongs to no row."));
    // A DatabaseRow accepts any write. An unknown name adds a ColumnInfo with declared type -1 and
    // a null cell to every row, then caches the new position. m_row is always 0 here.
    if (!m_data->isRowSet) {
        int column = resolvedColumn();
        if (column < 0) {
            m_data->columns.append(detail::ColumnInfo{m_name, -1, {}, {}});
            for (QVariantList& row : m_data->rows)
                row.append(QVariant());
            column = m_column = m_data->columns.size() - 1;
        }
        m_data->rows[m_row][column] = value;
        return;
    }
    if (m_data->closed)
        throw DatabaseException(QStringLiteral("The row set is closed."));
    if (!m_data->editing)
        throw DatabaseException(QStringLiteral("The row set is not being edited; call EditRow first."));
    if (m_row != m_data->editRow)
        throw DatabaseException(QStringLiteral("The column is not of the row being edited."));
    const int column = resolvedColumn();
    if (column < 0)
        throw DatabaseException(QStringLiteral("The row set has no column %1.").arg(m_name));
    // The data is materialized before the cell is written, and the column is added to changed so
    // saveRow updates only that column.
    m_data->materialize();
    m_data->rows[m_row][column] = value;
    m_data->changed.insert(column);
}

} // namespace platform
