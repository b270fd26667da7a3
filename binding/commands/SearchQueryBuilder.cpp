#include "binding/commands/SearchQueryBuilder.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace BindKit {

namespace {

const QString kRangeSeparator = QStringLiteral("...");

// A typed number: the program's own form ("12.5") or the user's locale ("12,5").
bool parseNumber(const QString& text, double* out) {
    bool ok = false;
    double value = text.toDouble(&ok);
    if (!ok)
        value = QLocale().toDouble(text, &ok);
    if (ok && !std::isfinite(value))
        ok = false;
    if (ok && out)
        *out = value;
    return ok;
}

bool isNumber(const QString& text) {
    return parseNumber(text, nullptr);
}

// How one way of writing numbers reads a text character by character, as the number parser
// reads it: the program's own form (no group separators) or the user's locale. It follows the
// parser's rules closely enough to say, for every prefix, whether the parser can take it, so a
// long text is read once rather than once per prefix. Where the parser's rules depend on the
// locale in ways the locale does not tell (a letter e that is not the locale's exponent mark),
// the parser itself is asked once about a sample.
class NumberForm {
public:
    NumberForm(const QLocale& locale, bool groups)
        : m_groups(groups && !locale.numberOptions().testFlag(QLocale::RejectGroupSeparator)),
          m_decimal(locale.decimalPoint()), m_group(locale.groupSeparator()), m_minus(locale.negativeSign()),
          m_plus(locale.positiveSign()), m_exponent(locale.exponential()) {
        const QString zero = locale.zeroDigit();
        m_zero = zero.size() == 2 ? QChar::surrogateToUcs4(zero.at(0), zero.at(1)) : zero.at(0).unicode();
        m_spaceGroups = m_group == QStringLiteral("\u00a0") || m_group == QStringLiteral("\u202f");

        // Group sizes as the locale writes a long number: the last group, and the ones before it.
        const QStringList groupsOf = locale.toString(Q_INT64_C(1234567890123456)).split(m_group);
        if (groupsOf.size() >= 2 && !m_group.isEmpty()) {
            m_least = groupsOf.last().size();
            m_higher = groupsOf.size() >= 3 ? groupsOf.at(groupsOf.size() - 2).size() : m_least;
        }
        auto reads = [&](const QString& t) {
            bool ok = false;
            locale.toDouble(t, &ok);
            return ok;
        };
        // How many digits may come before the first separator (some locales group only from
        // five digits on, others take more before the first one): ask the parser.
        if (m_groups) {
            const QString last = m_group + QString(m_least, QLatin1Char('0'));
            const QString middle = m_group + QString(m_higher, QLatin1Char('0'));
            for (int k = 1; k < 16; ++k) {
                const QString first(k, QLatin1Char('1'));
                if (reads(first + last) || reads(first + middle + last))
                    m_firstGroups |= 1u << k;
            }
        }
        for (const QChar e : {QLatin1Char('e'), QLatin1Char('E')}) {
            char& mapped = e == QLatin1Char('e') ? m_lowerE : m_upperE;
            if (QStringView(&e, 1).compare(m_exponent, Qt::CaseInsensitive) == 0)
                mapped = 'e';
            else if (!reads(QStringLiteral("1") + e + QStringLiteral("5")))
                mapped = 0;
            else if (m_groups && reads(QStringLiteral("0") + e + QStringLiteral("1") + m_group +
                                       QString(m_least, QLatin1Char('0'))))
                mapped = 'E';
            else
                mapped = 'e';
        }
    }

    // What the parser makes of one character (one or two code units): '0'-'9', '+', '-', '.',
    // ',' (a group separator), 'e' for the exponent mark, 'E' for a letter e that the parser
    // takes as "e" without counting it as the mark where group separators are checked, 'a' for
    // another letter (never part of a number), 0 for anything else.
    char map(QStringView in) const {
        if (in == m_plus || in == u"+")
            return '+';
        if (in == m_minus || in == u"-" || in == u"\u2212")
            return '-';
        if (in == m_decimal)
            return '.';
        if (in.compare(m_exponent, Qt::CaseInsensitive) == 0)
            return 'e';
        if (in == m_group || (m_spaceGroups && in == u" "))
            return ',';
        const char32_t c = in.size() == 2 ? QChar::surrogateToUcs4(in.at(0), in.at(1)) : in.at(0).unicode();
        if (m_zero == U'\u3007') {
            static const char32_t han[] = {U'\u3007', U'\u4e00', U'\u4e8c', U'\u4e09', U'\u56db',
                                           U'\u4e94', U'\u516d', U'\u4e03', U'\u516b', U'\u4e5d'};
            for (int d = 0; d < 10; ++d) {
                if (c == han[d])
                    return char('0' + d);
            }
        } else if (m_zero <= c && c < m_zero + 10) {
            return char('0' + (c - m_zero));
        }
        if (c >= '0' && c <= '9')
            return char(c);
        if (c == 'e')
            return m_lowerE;
        if (c == 'E')
            return m_upperE;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            return 'a';
        return 0;
    }

    bool groups() const { return m_groups; }
    int least() const { return m_least; }   // digits after the last separator
    int higher() const { return m_higher; } // digits between two separators
    bool firstGroup(qsizetype digits) const { return digits < 16 && (m_firstGroups & (1u << digits)); }

private:
    bool m_groups;
    bool m_spaceGroups = false;
    QString m_decimal, m_group, m_minus, m_plus, m_exponent;
    char32_t m_zero = '0';
    int m_least = 3, m_higher = 3;
    unsigned m_firstGroups = 0; // bit k: a first group of k digits
    char m_lowerE = 'e', m_upperE = 'e';
};

// Where a prefix's number lies: its value is between 10^magnitude and 10^(magnitude + 1).
// Prefixes whose value comes from the digits before the exponent alone (no exponent digits, or
// an exponent of 0) form one family: near the ends of the double range they all overflow or not
// together, and they underflow from the longest down.
struct Candidate {
    qsizetype length = 0; // code units of the trimmed text
    bool zero = false;    // every digit is 0: the value is 0 whatever the exponent
    bool family = false;
    qint64 magnitude = 0;
};

enum class Range { Fits, Overflows, Underflows, Near };

Range rangeOf(const Candidate& c) {
    if (c.zero)
        return Range::Fits;
    // 10^309 is beyond the largest double, 10^-325 below half the smallest: those cannot be
    // read. 10^308 and 10^-325...10^-323 are near the ends: there the parser decides.
    if (c.magnitude >= 309)
        return Range::Overflows;
    if (c.magnitude <= -326)
        return Range::Underflows;
    if (c.magnitude == 308 || c.magnitude <= -323)
        return Range::Near;
    return Range::Fits;
}

// The prefixes of `text` (trimmed) whose syntax `form` takes, shortest first, in one pass.
QList<Candidate> candidates(const QString& text, const NumberForm& form) {
    QList<Candidate> found;
    constexpr qint64 kExponentCap = qint64(1) << 40;
    // The parser's bookkeeping of group separators: digits counted since the last one.
    bool digitsStarted = false, separatorSeen = false;
    qsizetype digitsInGroup = 0, decimalAt = -1, exponentAt = -1;
    // The number that the separators leave behind: [sign] digits [. digits] [e [sign] digits].
    enum class Part { Start, Sign, Integer, Fraction, ExponentMark, ExponentSign, Exponent };
    Part part = Part::Start;
    bool anyMantissaDigit = false;
    qint64 integerDigits = 0; // after leading zeros
    qint64 fractionZeros = 0; // zeros after the point before the first other digit
    bool nonZero = false;     // a digit other than 0 before the exponent
    qint64 exponent = 0;      // capped
    bool exponentNegative = false;

    qsizetype idx = 0;
    const qsizetype size = text.size();
    while (idx < size) {
        const qsizetype width = text.at(idx).isHighSurrogate() ? 2 : 1;
        if (idx + width > size)
            break;
        const char out = form.map(QStringView(text).mid(idx, width));
        if (out == 0 || out == 'a')
            break;
        if (out == ',' && !form.groups())
            break; // the program's own form: a separator ends the number
        if (out == '.') {
            if (decimalAt != -1 || exponentAt != -1)
                break;
            decimalAt = idx;
        } else if (out == 'e') {
            exponentAt = idx;
        }
        const bool isDigit = out >= '0' && out <= '9';
        if (form.groups()) {
            if (!digitsStarted && isDigit) {
                digitsStarted = true;
                ++digitsInGroup;
            } else if (out == ',') {
                if (decimalAt != -1 || exponentAt != -1)
                    break;
                if (!separatorSeen ? (!digitsStarted || !form.firstGroup(digitsInGroup))
                                   : digitsInGroup != form.higher())
                    break;
                separatorSeen = true;
                digitsInGroup = 0;
                idx += width;
                continue; // the separator is left out of the number
            } else if ((out == '.' || idx == exponentAt) && separatorSeen) {
                if (digitsInGroup != form.least())
                    break;
                separatorSeen = false;
            } else if (isDigit) {
                ++digitsInGroup;
            }
        }

        // The number's own syntax.
        const bool digit = isDigit;
        switch (part) {
        case Part::Start:
        case Part::Sign:
            if (part == Part::Start && (out == '+' || out == '-'))
                part = Part::Sign;
            else if (out == '.')
                part = Part::Fraction;
            else if (digit)
                part = Part::Integer;
            else
                goto done;
            break;
        case Part::Integer:
        case Part::Fraction:
            if (out == '.' && part == Part::Integer)
                part = Part::Fraction;
            else if ((out == 'e' || out == 'E') && anyMantissaDigit)
                part = Part::ExponentMark;
            else if (!digit)
                goto done;
            break;
        case Part::ExponentMark:
            if (out == '+' || out == '-') {
                exponentNegative = out == '-';
                part = Part::ExponentSign;
            } else if (digit) {
                part = Part::Exponent;
            } else {
                goto done;
            }
            break;
        case Part::ExponentSign:
        case Part::Exponent:
            if (!digit)
                goto done;
            part = Part::Exponent;
            break;
        }
        if (digit) {
            const int d = out - '0';
            if (part == Part::Integer) {
                anyMantissaDigit = true;
                if (d != 0 || integerDigits > 0) {
                    ++integerDigits;
                    nonZero = true;
                }
            } else if (part == Part::Fraction) {
                anyMantissaDigit = true;
                if (d != 0)
                    nonZero = true;
                else if (!nonZero)
                    ++fractionZeros;
            } else {
                exponent = std::min(kExponentCap, exponent * 10 + d);
            }
        }
        idx += width;

        // Can the parser take the text up to here?
        const bool complete =
            (part == Part::Integer || part == Part::Fraction || part == Part::Exponent) && anyMantissaDigit;
        if (!complete)
            continue;
        if (form.groups() && separatorSeen && digitsInGroup != form.least())
            continue;
        Candidate c;
        c.length = idx;
        c.zero = !nonZero;
        const qint64 e = part == Part::Exponent ? (exponentNegative ? -exponent : exponent) : 0;
        c.family = e == 0;
        c.magnitude = (integerDigits > 0 ? integerDigits - 1 : -(fractionZeros + 1)) + e;
        found.append(c);
    }
done:
    return found;
}

// Any text gives a number: the number its longest prefix reads as (after leading spaces), else
// 0. So "100..." reads 100 and "=5" reads 0, as a search never fails on what was typed. The
// text is read once for the prefixes the parser can take; the parser then reads only those,
// longest first, and beyond the first it only reads ones near the ends of the double range.
double leadingNumber(const QString& text) {
    double value = 0;
    if (parseNumber(text, &value))
        return value;
    const QString trimmed = text.trimmed();
    const QLocale locale;
    const QList<Candidate> own = candidates(trimmed, NumberForm(QLocale::c(), false));
    const QList<Candidate> local = candidates(trimmed, NumberForm(locale, true));

    // Each form reads its candidates longest first; at a given length the program's own form
    // comes first, as in parseNumber.
    struct Reader {
        const QList<Candidate>& list;
        qsizetype next;
        bool familyFails = false;
    };
    Reader readers[2] = {{own, own.size() - 1}, {local, local.size() - 1}};
    auto readAs = [&](int form, const QString& prefix, double* out) {
        bool ok = false;
        const double v = form == 0 ? prefix.toDouble(&ok) : locale.toDouble(prefix, &ok);
        if (ok && std::isfinite(v)) {
            *out = v;
            return true;
        }
        return false;
    };
    for (;;) {
        qsizetype length = 0;
        for (const Reader& r : readers) {
            if (r.next >= 0)
                length = std::max(length, r.list[r.next].length);
        }
        if (length == 0)
            return 0;
        QString prefix; // made only for the parser, which reads few prefixes
        for (int form = 0; form < 2; ++form) {
            Reader& r = readers[form];
            if (r.next < 0 || r.list[r.next].length != length)
                continue;
            const Candidate& c = r.list[r.next--];
            const Range range = rangeOf(c);
            if (range == Range::Overflows || range == Range::Underflows ||
                (c.family && r.familyFails && range == Range::Near))
                continue;
            if (prefix.isNull())
                prefix = trimmed.left(length);
            if (readAs(form, prefix, &value))
                return value;
            if (c.family && range == Range::Near)
                r.familyFails = true;
        }
    }
}

qint64 leadingInteger(const QString& text) {
    const double value = std::trunc(leadingNumber(text));
    if (value >= 9.2233720368547758e18)
        return std::numeric_limits<qint64>::max();
    if (value <= -9.2233720368547758e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

bool isIntegerType(int typeCode);

// The program's own form of a typed number, for a server that reads the value from text and
// refuses "100." or "12.5" for a whole-number column: whole numbers for the integer codes
// (cut toward zero, as the number-binding kinds do), the shortest exact form otherwise.
QString numberText(const QString& text, int typeCode) {
    if (isIntegerType(typeCode))
        return QString::number(leadingInteger(text));
    return QString::number(leadingNumber(text), 'g', QLocale::FloatingPointShortest);
}

bool isIntegerType(int typeCode) {
    return typeCode == 2 || typeCode == 3 || typeCode == 19;
}

} // namespace

bool SearchQueryBuilder::isTextType(int typeCode) {
    return typeCode == 4 || typeCode == 5 || typeCode == 18;
}

bool SearchQueryBuilder::isNumericType(int typeCode) {
    switch (typeCode) {
    case 2:
    case 3:
    case 6:
    case 7:
    case 11:
    case 13:
    case 19:
        return true;
    default:
        return false;
    }
}

int SearchQueryBuilder::bindCode(Kind kind, int typeCode) {
    switch (kind) {
    case Kind::PostgreSQL:
        return (isTextType(typeCode) || isNumericType(typeCode)) ? 1 : 0;
    case Kind::SQLite:
        if (isTextType(typeCode))
            return 3;
        if (typeCode == 2 || typeCode == 3)
            return 1;
        if (typeCode == 19)
            return 101;
        if (isNumericType(typeCode))
            return 2; // 6, 7, 13 and the currency code 11: doubles
        return 0;
    case Kind::MySQL:
        if (isTextType(typeCode))
            return 254;
        if (typeCode == 2)
            return 2;
        if (typeCode == 3)
            return 3;
        if (typeCode == 19)
            return 8;
        if (typeCode == 6)
            return 4;
        if (isNumericType(typeCode))
            return 5;
        return 0;
    case Kind::ODBC:
        if (isTextType(typeCode))
            return 1;
        if (typeCode == 2)
            return 5;
        if (typeCode == 3)
            return 4;
        if (typeCode == 19)
            return -5;
        if (typeCode == 6)
            return 6;
        if (isNumericType(typeCode))
            return 8;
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
