#include "platform/core/Digits.h"

#include <QChar>

namespace platform {

namespace {

// The code point at index, and how many code units it takes.
char32_t codePointAt(const QString& text, qsizetype index, qsizetype* units) {
    const QChar first = text.at(index);
    if (first.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(first, text.at(index + 1));
    }
    *units = 1;
    return first.unicode();
}

int decimalDigit(char32_t c) {
    return QChar::category(c) == QChar::Number_DecimalDigit ? QChar::digitValue(c) : -1;
}

// Rewrites each decimal digit as the digit of the same value counted from zero.
QString rewriteDigits(const QString& text, char32_t zero, int* position) {
    QString result;
    result.reserve(text.size());
    int moved = position ? *position : 0;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype units = 0;
        const char32_t c = codePointAt(text, i, &units);
        const int value = decimalDigit(c);
        if (value < 0) {
            result += QStringView(text).mid(i, units);
        } else {
            const char32_t digit = zero + char32_t(value);
            const QString written = QString::fromUcs4(&digit, 1);
            if (position && i < *position)
                moved += int(written.size() - units);
            result += written;
        }
        i += units;
    }
    if (position)
        *position = moved;
    return result;
}

} // namespace

int digitAt(const QString& text, qsizetype index, qsizetype* units) {
    return decimalDigit(codePointAt(text, index, units));
}

int digitOf(const QString& character) {
    if (character.isEmpty())
        return -1;
    qsizetype units = 0;
    const char32_t c = codePointAt(character, 0, &units);
    return units == character.size() ? decimalDigit(c) : -1;
}

QString withLatinDigits(const QString& text) {
    return rewriteDigits(text, U'0', nullptr);
}

QString withLocaleDigits(const QString& text, const QLocale& locale, int* position) {
    const QString zero = locale.zeroDigit();
    // A locale whose zero is no decimal digit has no run of ten to count from: 0–9 then.
    return rewriteDigits(text, digitOf(zero) == 0 ? zero.toUcs4().constFirst() : U'0', position);
}

} // namespace platform
