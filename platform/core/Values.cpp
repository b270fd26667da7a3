/*
 * Compares column values by first reading both as numbers where it can, then falling back to null
 * checks and then to text comparison. valuesEqual and valuesIdentical share that one path and
 * differ only in how two numbers are compared.
 */
#include "platform/core/Values.h"

#include <cmath>

namespace platform {

bool isNullValue(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

bool isWholeNumberType(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isNumberType(const QVariant& value) {
    const int type = value.typeId();
    return isWholeNumberType(value) || type == QMetaType::Double || type == QMetaType::Float;
}

bool numericValue(const QVariant& value, double* out) {
    if (isNullValue(value))
        return false;
    bool ok = false;
    double number = 0;
    // Bool takes the text path, where "true" reads as no number, so booleans compare as text.
    if (isNumberType(value) && value.typeId() != QMetaType::Bool) {
        number = value.toDouble(&ok);
    } else {
        // Surrounding spaces are ignored, so " 12 " reads as 12; empty text reads as no number.
        const QString text = value.toString().trimmed();
        if (!text.isEmpty())
            number = text.toDouble(&ok);
    }
    if (ok && out)
        *out = number;
    return ok;
}

namespace {

enum class Numbers { Exact, WithTolerance };

bool equalValues(const QVariant& a, const QVariant& b, Numbers numbers) {
    double x = 0, y = 0;
    if (numericValue(a, &x) && numericValue(b, &y))
        return numbers == Numbers::Exact ? x == y : numbersEqual(x, y);
    // Nulls never read as numbers, so null against 0 or "" lands here and is unequal.
    const bool aNull = isNullValue(a);
    const bool bNull = isNullValue(b);
    if (aNull || bNull)
        return aNull == bNull;
    return a.toString() == b.toString();
}

} // namespace

bool numbersEqual(double x, double y) {
    if (x == y)
        return true;
    // Two distinct whole numbers stay unequal however large: 1e15 and 1e15+1 return false here.
    if (std::trunc(x) == x && std::trunc(y) == y)
        return false;
    // Example: 0.1 against 0.1 + 1e-13 differs by 1e-13, within 1e-9 × 0.1 = 1e-10, so the two are
    // equal.
    return std::fabs(x - y) <= 1e-9 * std::max(std::fabs(x), std::fabs(y));
}

bool valuesEqual(const QVariant& a, const QVariant& b) {
    return equalValues(a, b, Numbers::WithTolerance);
}

bool valuesIdentical(const QVariant& a, const QVariant& b) {
    return equalValues(a, b, Numbers::Exact);
}

} // namespace platform
