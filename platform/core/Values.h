#pragma once

#include <QVariant>

namespace platform {

// Equality of column values as the program means it: a key held as text and one held as a
// number ("12" and 12) are equal, and so are 120 and 120.0; other values compare as text.
bool valuesEqual(const QVariant& a, const QVariant& b);

// A value that holds nothing: invalid or SQL NULL.
bool isNullValue(const QVariant& value);
// Whether the value's type is a whole number (Bool counts as one), or any number.
bool isWholeNumberType(const QVariant& value);
bool isNumberType(const QVariant& value);

// True when the value is a number or a text that reads as one; the number is stored in out.
bool numericValue(const QVariant& value, double* out = nullptr);

} // namespace platform
