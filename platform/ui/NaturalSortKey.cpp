#include "platform/ui/NaturalSortKey.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

bool isDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Before every key of a text that is not a number (but after the empty text), so numbers come
// first.
constexpr char16_t NumberMark = 0x0001;

// The key of a text that is a whole decimal number ("-0.5", "1e+20", "123456789012", " 7 "), or
// an empty text when it is not one. Keys of numbers order by value, exactly, however many
// digits the number has: the sign's class, then the decimal exponent, then the significant
// digits (both turned over for a negative number, where a larger magnitude is smaller).
QString numberKey(QStringView text) {
    text = text.trimmed();
    qsizetype i = 0;
    const qsizetype size = text.size();
    bool negative = false;
    if (i < size && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    QString digits; // every mantissa digit, the point left out
    qsizetype wholeDigits = 0;
    while (i < size && isDigit(text[i])) {
        digits += text[i++];
        ++wholeDigits;
    }
    if (i < size && text[i] == u'.') {
        ++i;
        while (i < size && isDigit(text[i]))
            digits += text[i++];
    }
    if (digits.isEmpty())
        return {};
    long long exponent = 0;
    if (i < size && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < size && (text[i] == u'+' || text[i] == u'-'))
            negativeExponent = text[i++] == u'-';
        if (i >= size || !isDigit(text[i]))
            return {};
        while (i < size && isDigit(text[i])) {
            // Far beyond any exponent that matters; more digits change nothing.
            if (exponent < 1'000'000'000'000LL)
                exponent = exponent * 10 + (text[i].unicode() - u'0');
            ++i;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != size)
        return {};

    qsizetype first = 0;
    while (first < digits.size() && digits[first] == u'0')
        ++first;
    qsizetype last = digits.size();
    while (last > first && digits[last - 1] == u'0')
        --last;
    QString key(1, QChar(NumberMark));
    if (first == last) // zero, whatever its sign
        return key + u'1';
    // The value is 0.<significant digits> times ten to this power.
    const long long power = std::clamp<long long>(wholeDigits - first + exponent, std::numeric_limits<int>::min() + 1,
                                                  std::numeric_limits<int>::max());
    auto biased = quint32(qint64(power) - std::numeric_limits<int>::min());
    key += negative ? u'0' : u'2';
    if (negative)
        biased = ~biased;
    for (int shift = 28; shift >= 0; shift -= 4)
        key += QLatin1Char("0123456789abcdef"[(biased >> shift) & 0xF]);
    const QStringView significant = QStringView(digits).mid(first, last - first);
    if (!negative)
        return key += significant;
    for (QChar digit : significant)
        key += QChar(char16_t(u'9' - (digit.unicode() - u'0')));
    // A shorter run of digits is the smaller magnitude, so the larger negative number.
    return key + u'~';
}

} // namespace

QString naturalSortKey(const QString& text) {
    if (QString number = numberKey(text); !number.isEmpty())
        return number;
    const QString folded = text.toCaseFolded();
    const qsizetype size = folded.size();
    QString key;
    key.reserve(size + 8);
    qsizetype i = 0;
    while (i < size) {
        if (!isDigit(folded[i])) {
            key += folded[i++];
            continue;
        }
        const qsizetype start = i;
        while (i < size && isDigit(folded[i]))
            ++i;
        const bool fraction = start >= 2 && folded[start - 1] == u'.' && isDigit(folded[start - 2]);
        if (fraction) {
            key += QStringView(folded).mid(start, i - start);
            continue;
        }
        // A whole number: a digit (so it sorts among other characters where a digit would),
        // then its count of significant digits, then the digits: the longer number is larger.
        qsizetype first = start;
        while (first < i - 1 && folded[first] == u'0')
            ++first;
        key += u'0';
        key += QChar(char16_t(qMin<qsizetype>(i - first, 0xFFFF)));
        key += QStringView(folded).mid(first, i - first);
    }
    return key;
}

int naturalCompare(const QString& a, const QString& b) {
    return naturalSortKey(a).compare(naturalSortKey(b), Qt::CaseSensitive);
}

} // namespace platform
