#include "platform/core/Values.h"

#include <cmath>

namespace platform {

bool numericValue(const QVariant& value, double* out) {
    if (!value.isValid() || value.isNull())
        return false;
    bool ok = false;
    double number = 0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        number = value.toDouble(&ok);
        break;
    default: {
        const QString text = value.toString().trimmed();
        if (!text.isEmpty())
            number = text.toDouble(&ok);
    }
    }
    if (ok && out)
        *out = number;
    return ok;
}

bool valuesEqual(const QVariant& a, const QVariant& b) {
    double x = 0, y = 0;
    if (numericValue(a, &x) && numericValue(b, &y))
        return x == y || std::fabs(x - y) <= 1e-9 * std::max(std::fabs(x), std::fabs(y));
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull;
    return a.toString() == b.toString();
}

} // namespace platform
