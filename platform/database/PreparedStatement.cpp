/*
 * Holds a statement's SQL, its bound values and bind codes, and the link to the database that runs
 * it. Bind and BindType fill two maps keyed by position. On each run, valuesFor merges those maps
 * with any values passed in and applies the kind's convert wherever a code is set. The SQL and the
 * resulting values then go to the database's run. The to* helpers are the conversions that the
 * kinds' convert overrides share.
 */
#include "platform/database/PreparedStatement.h"

#include "platform/core/Values.h"
#include "platform/database/Database.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/DatabaseLink.h"

#include <cmath>

namespace platform {

PreparedStatement::PreparedStatement(std::shared_ptr<DatabaseLink> database, QString sql)
    : m_database(std::move(database)), m_sql(std::move(sql)) {}

PreparedStatement::~PreparedStatement() = default;

void PreparedStatement::Bind(int position, const QVariant& value) {
    if (position < 0)
        throw DatabaseException(QStringLiteral("A bind position cannot be negative."));
    // Binding the same position again replaces the earlier value. Positions left unbound below the
    // highest one are sent as null.
    m_values.insert(position, value);
}

void PreparedStatement::BindType(int position, int bindCode) {
    if (position < 0)
        throw DatabaseException(QStringLiteral("A bind position cannot be negative."));
    m_types.insert(position, bindCode);
}

QVariantList PreparedStatement::valuesFor(const QVariantList& values) const {
    // The count is the larger of the number of values given and the highest bound position plus
    // one. For example, one value given with binds at positions 0 and 3 gives 4 positions.
    int count = static_cast<int>(values.size());
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
        count = std::max(count, it.key() + 1);
    QVariantList result;
    result.reserve(count);
    for (int position = 0; position < count; ++position) {
        // A value passed to the call wins over the bound value at that position, even when it is
        // null.
        const QVariant value = position < values.size() ? values[position] : m_values.value(position);
        const auto type = m_types.constFind(position);
        result.append(type == m_types.constEnd() ? value : convert(value, type.value()));
    }
    return result;
}

QVariantList PreparedStatement::boundValues() const {
    return valuesFor({});
}

std::shared_ptr<RowSet> PreparedStatement::SelectSQL(const QVariantList& values) {
    // A link whose database pointer is empty counts as a closed database.
    if (!m_database || !m_database->database)
        throw DatabaseException(QStringLiteral("The database of the prepared statement has been closed."));
    return m_database->database->run(m_sql, valuesFor(values), true);
}

std::shared_ptr<RowSet> PreparedStatement::SelectSQLColumns(const QStringList& columns, const QVariantList& values) {
    if (!m_database || !m_database->database)
        throw DatabaseException(QStringLiteral("The database of the prepared statement has been closed."));
    return m_database->database->run(m_sql, valuesFor(values), true, &columns);
}

void PreparedStatement::ExecuteSQL(const QVariantList& values) {
    if (!m_database || !m_database->database)
        throw DatabaseException(QStringLiteral("The database of the prepared statement has been closed."));
    m_database->database->run(m_sql, valuesFor(values), false);
}

QVariant PreparedStatement::toInteger(const QVariant& value) {
    if (isNullValue(value))
        return value;
    if (isWholeNumberType(value))
        return QVariant::fromValue(value.toLongLong());
    // Floating-point values are cut toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QVariant::fromValue(static_cast<qint64>(std::trunc(value.toDouble())));
    const QString text = value.toString().trimmed();
    bool ok = false;
    // Text is tried as a whole number first, so a long integer text keeps every digit instead of
    // passing through a double. "12.7" falls through to the double path and gives 12.
    const qint64 whole = text.toLongLong(&ok);
    if (ok)
        return QVariant::fromValue(whole);
    const double number = text.toDouble(&ok);
    // Infinite and NaN texts are left unconverted.
    if (ok && std::isfinite(number))
        return QVariant::fromValue(static_cast<qint64>(std::trunc(number)));
    // A text that reads as no number goes as it is; the database decides.
    return value;
}

QVariant PreparedStatement::toDouble(const QVariant& value) {
    if (isNullValue(value))
        return value;
    bool ok = false;
    const double number =
        value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    // A value that QVariant cannot read as a number goes unchanged.
    return ok ? QVariant(number) : value;
}

QVariant PreparedStatement::toText(const QVariant& value) {
    if (isNullValue(value))
        return value;
    // Bytes are read as UTF-8.
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

QVariant PreparedStatement::toBytes(const QVariant& value) {
    if (isNullValue(value))
        return value;
    if (value.typeId() == QMetaType::QString)
        return value.toString().toUtf8();
    return value.toByteArray();
}

} // namespace platform
