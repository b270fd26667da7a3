#pragma once

#include <QString>

namespace platform {

// A key that orders texts as a person reads them: ignoring case, and with every run of digits
// compared as a number, so "65" comes before "100" and "2026-12-9" before "2026-12-10". Digits
// after a decimal point that follows a digit are compared digit by digit, as a fraction
// ("12.25" before "12.5"). A text that is a number as a whole (a sign, decimals and an exponent
// allowed, spaces around it ignored: "-0.5", "1e+20") sorts by its value, exactly, however large
// or small; numbers come before every other text except the empty one. Two keys compare with a
// plain comparison of their code units.
QString naturalSortKey(const QString& text);

// Compares two texts in that order: negative, 0 or positive.
int naturalCompare(const QString& a, const QString& b);

} // namespace platform
