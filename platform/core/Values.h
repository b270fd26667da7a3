#pragma once

#include <QVariant>

namespace platform {

// Equality of column values as the program means it: a key held as text and one held as a
// number ("12" and 12) are equal, and so are 120 and 120.0; other values compare as text.
// Whole numbers are equal only to themselves; numbers with a fraction compare with a relative
// tolerance of 1e-9, so a key whose text form lost digits still finds its row.
bool valuesEqual(const QVariant& a, const QVariant& b);

// The numbers' part of valuesEqual: whole numbers exactly, numbers with a fraction with a
// relative tolerance of 1e-9.
bool numbersEqual(double x, double y);

// Whether a value was changed: as valuesEqual, but numbers compare exactly, so any other number
// is a change however close it lies. Nothing (NULL) equals only nothing, never 0 or "".
bool valuesIdentical(const QVariant& a, const QVariant& b);

// A value that holds nothing: invalid or SQL NULL.
bool isNullValue(const QVariant& value);
// Whether the value's type is a whole number (Bool counts as one), or any number.
bool isWholeNumberType(const QVariant& value);
bool isNumberType(const QVariant& value);

// True when the value is a number or a text that reads as one; the number is stored in out.
bool numericValue(const QVariant& value, double* out = nullptr);

} // namespace platform
