#include "binding/commands/SearchQueryBuilder.h"

#include "platform/core/Digits.h"
#include "platform/database/ColumnType.h"
#include "platform/database/MySQLPreparedStatement.h"
#include "platform/database/ODBCPreparedStatement.h"
#include "platform/database/PostgreSQLPreparedStatement.h"
#include "platform/database/SQLitePreparedStatement.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace BindKit {

namespace {

namespace ColumnType = platform::ColumnType;
using platform::MySQLPreparedStatement;
using platform::ODBCPreparedStatement;
using platform::PostgreSQLPreparedStatement;
using platform::SQLitePreparedStatement;

const QString kRangeSeparator = QStringLiteral("...");

// A typed number: the program's own form ("12.5") or the user's locale ("12,5"), in the digits
// of whichever script the keyboard types (١٢٠ or ۱۲۰ read 120 in any language). latin is the
// text with its digits written 0-9.
bool parseForms(const QString& latin, const QString& text, double* out) {
    bool ok = false;
    double value = latin.toDouble(&ok);
    if (!ok)
        value = QLocale().toDouble(latin, &ok);
    if (!ok && latin != text)
        value = QLocale().toDouble(text, &ok);
    if (ok && !std::isfinite(value))
        ok = false;
    if (ok && out)
        *out = value;
    return ok;
}

bool parseNumber(const QString& text, double* out) {
    return parseForms(platform::withLatinDigits(text), text, out);
}

bool isNumber(const QString& text) {
    return parseNumber(text, nullptr);
}

// The characters other than digits and spaces that a number can hold, in the program's own form
// or the locale's: signs, decimal point, group separator, exponent mark, and the locale's own
// digits (not all of them are digits to Unicode). Wider than any one number needs; it only has
// to leave out nothing the parser takes.
QList<uint> numberMarks(const QLocale& locale) {
    QString marks = QStringLiteral("+-.eE\u2212") + locale.decimalPoint() + locale.groupSeparator() +
                    locale.negativeSign() + locale.positiveSign() + locale.exponential().toLower() +
                    locale.exponential().toUpper();
    for (int digit = 0; digit < 10; ++digit)
        marks += locale.toString(digit);
    return marks.toUcs4();
}

// Any text gives a number: the number its longest prefix reads as (after leading spaces), else
// 0. So "100..." reads 100 and "=5" reads 0, as a search never fails on what was typed.
//
// The parser alone says what a number is; asking it about every prefix would take time growing
// with the square of a long text's length. A number lies within the text's first run of
// characters a number can hold, so the parser reads that run whole and then, longest first, its
// prefixes of at most kLongestNumber code units. Every double fits well within that (309 digits
// before the point, each at most two code units, with their separators); a longer readable
// prefix only adds digits a double does not keep, or zeros that pad it. So only a number over a
// thousand characters long that the run goes on past (a thousand zeros, then "5.5.5") reads as
// its first kLongestNumber code units do.
double leadingNumber(const QString& text) {
    constexpr qsizetype kLongestNumber = 1024;
    double value = 0;
    if (parseNumber(text, &value))
        return value;
    const QString trimmed = text.trimmed();
    const QList<uint> marks = numberMarks(QLocale());
    qsizetype run = 0; // code units
    for (const uint c : trimmed.toUcs4()) {
        if (!QChar::isDigit(c) && !QChar::isSpace(c) && !marks.contains(c))
            break;
        run += QChar::requiresSurrogates(c) ? 2 : 1;
    }
    // The digits are written 0-9 once for all prefixes, where that keeps every character's place
    // (no digit beyond 16 bits).
    const QString latin = platform::withLatinDigits(trimmed);
    auto parsePrefix = [&](qsizetype length) {
        return latin.size() == trimmed.size() ? parseForms(latin.left(length), trimmed.left(length), &value)
                                              : parseNumber(trimmed.left(length), &value);
    };
    if (run < trimmed.size() && parsePrefix(run))
        return value;
    for (qsizetype length = std::min(run - 1, kLongestNumber); length > 0; --length) {
        if (parsePrefix(length))
            return value;
    }
    return 0;
}

qint64 leadingInteger(const QString& text) {
    const double value = std::trunc(leadingNumber(text));
    if (value >= 9.2233720368547758e18)
        return std::numeric_limits<qint64>::max();
    if (value <= -9.2233720368547758e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

bool isIntegerType(int typeCode) {
    return typeCode == ColumnType::SmallInt || typeCode == ColumnType::Integer || typeCode == ColumnType::Int64;
}

// The program's own form of a typed number, for a server that reads the value from text and
// refuses "100." or "12.5" for a whole-number column: whole numbers for the integer codes
// (cut toward zero, as the number-binding kinds do), the shortest exact form otherwise.
QString numberText(const QString& text, int typeCode) {
    if (isIntegerType(typeCode))
        return QString::number(leadingInteger(text));
    return QString::number(leadingNumber(text), 'g', QLocale::FloatingPointShortest);
}

} // namespace

bool SearchQueryBuilder::isTextType(int typeCode) {
    return typeCode == ColumnType::Char || typeCode == ColumnType::Text || typeCode == ColumnType::String;
}

bool SearchQueryBuilder::isNumericType(int typeCode) {
    switch (typeCode) {
    case ColumnType::SmallInt:
    case ColumnType::Integer:
    case ColumnType::Float:
    case ColumnType::Double:
    case ColumnType::Currency:
    case ColumnType::Decimal:
    case ColumnType::Int64:
        return true;
    default:
        return false;
    }
}

int SearchQueryBuilder::bindCode(Kind kind, int typeCode) {
    switch (kind) {
    case Kind::PostgreSQL:
        return (isTextType(typeCode) || isNumericType(typeCode)) ? PostgreSQLPreparedStatement::POSTGRESQL_TEXT : 0;
    case Kind::SQLite:
        if (isTextType(typeCode))
            return SQLitePreparedStatement::SQLITE_TEXT;
        if (typeCode == ColumnType::SmallInt || typeCode == ColumnType::Integer)
            return SQLitePreparedStatement::SQLITE_INTEGER;
        if (typeCode == ColumnType::Int64)
            return SQLitePreparedStatement::SQLITE_INT64;
        if (isNumericType(typeCode))
            return SQLitePreparedStatement::SQLITE_DOUBLE; // Float, Double, Decimal and Currency
        return 0;
    case Kind::MySQL:
        if (isTextType(typeCode))
            return MySQLPreparedStatement::MYSQL_TYPE_STRING;
        if (typeCode == ColumnType::SmallInt)
            return MySQLPreparedStatement::MYSQL_TYPE_SHORT;
        if (typeCode == ColumnType::Integer)
            return MySQLPreparedStatement::MYSQL_TYPE_LONG;
        if (typeCode == ColumnType::Int64)
            return MySQLPreparedStatement::MYSQL_TYPE_LONGLONG;
        if (typeCode == ColumnType::Float)
            return MySQLPreparedStatement::MYSQL_TYPE_FLOAT;
        if (isNumericType(typeCode))
            return MySQLPreparedStatement::MYSQL_TYPE_DOUBLE;
        return 0;
    case Kind::ODBC:
        if (isTextType(typeCode))
            return ODBCPreparedStatement::ODBC_TYPE_CHAR;
        if (typeCode == ColumnType::SmallInt)
            return ODBCPreparedStatement::ODBC_TYPE_SMALLINT;
        if (typeCode == ColumnType::Integer)
            return ODBCPreparedStatement::ODBC_TYPE_INTEGER;
        if (typeCode == ColumnType::Int64)
            return ODBCPreparedStatement::ODBC_TYPE_BIGINT;
        if (typeCode == ColumnType::Float)
            return ODBCPreparedStatement::ODBC_TYPE_FLOAT;
        if (isNumericType(typeCode))
            return ODBCPreparedStatement::ODBC_TYPE_DOUBLE;
        return 0;
    }
    return 0;
}

SearchQueryBuilder::Query SearchQueryBuilder::build(Kind kind, const QString& statementStart,
                                                    const QStringList& columns,
                                                    const std::function<int(const QString&)>& columnType,
                                                    const QString& text) {
    enum class Condition { None, Text, Compare, Range };
    struct ColumnPlan {
        int typeCode = 0;
        Condition condition = Condition::None;
    };

    const bool postgres = kind == Kind::PostgreSQL;
    QString clause = statementStart + QStringLiteral(" WHERE ");
    QString searchText = text;
    QStringList rangeEnds;
    QList<ColumnPlan> plans;
    int placeholder = 0;
    auto nextPlaceholder = [&]() {
        ++placeholder;
        return postgres ? QStringLiteral("$%1").arg(placeholder) : QStringLiteral("?");
    };

    // Pass 1: one condition per searchable column, joined with OR.
    for (const QString& column : columns) {
        ColumnPlan plan;
        plan.typeCode = columnType(column);
        if (isTextType(plan.typeCode)) {
            plan.condition = Condition::Text;
            clause += QStringLiteral("LOWER(") + column + QStringLiteral(") LIKE LOWER(") + nextPlaceholder() +
                      QStringLiteral(") OR ");
        } else if (isNumericType(plan.typeCode)) {
            if (searchText.contains(kRangeSeparator) && !searchText.endsWith(kRangeSeparator)) {
                rangeEnds = searchText.split(kRangeSeparator);
                if (rangeEnds.size() == 2 && isNumber(rangeEnds[0]) && isNumber(rangeEnds[1])) {
                    plan.condition = Condition::Range;
                    const QString low = nextPlaceholder();
                    const QString high = nextPlaceholder();
                    clause += column + QStringLiteral(" BETWEEN ") + low + QStringLiteral(" AND ") + high +
                              QStringLiteral(" OR ");
                }
            } else {
                QString op = QStringLiteral("=");
                if (text.startsWith(QLatin1Char('>')))
                    op = QStringLiteral(">");
                else if (text.startsWith(QLatin1Char('<')))
                    op = QStringLiteral("<");
                if (op != QStringLiteral("=")) {
                    const qsizetype at = searchText.indexOf(op);
                    if (at >= 0)
                        searchText.remove(at, 1);
                }
                // A server that reads the value as text refuses one that is no number, and the
                // whole search would fail: such a column is then not searched.
                if (!postgres || isNumber(searchText)) {
                    plan.condition = Condition::Compare;
                    clause +=
                        column + QLatin1Char(' ') + op + QLatin1Char(' ') + nextPlaceholder() + QStringLiteral(" OR ");
                }
            }
        }
        plans.append(plan);
    }
    while (clause.endsWith(QStringLiteral(" OR ")))
        clause.chop(4);

    // Pass 3: the values, one per placeholder in placeholder order, from the search text as
    // the conditions left it.
    Query query;
    query.sql = clause;
    int position = 0;
    auto add = [&](const QVariant& value, int code) { query.bindings.append(Binding{position++, code, value}); };
    for (const ColumnPlan& plan : plans) {
        const int code = bindCode(kind, plan.typeCode);
        switch (plan.condition) {
        case Condition::None:
            break;
        case Condition::Text:
            add(searchText + QLatin1Char('%'), code);
            break;
        case Condition::Range:
            add(numberText(rangeEnds[0], plan.typeCode), code);
            add(numberText(rangeEnds[1], plan.typeCode), code);
            break;
        case Condition::Compare:
            if (postgres)
                add(numberText(searchText, plan.typeCode), code);
            else if (isIntegerType(plan.typeCode))
                add(QVariant::fromValue(leadingInteger(searchText)), code);
            else
                add(leadingNumber(searchText), code);
            break;
        }
    }
    return query;
}

} // namespace BindKit
