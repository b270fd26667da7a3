#pragma once

#include <QLocale>
#include <QString>

namespace platform {

// A person types the digits of their keyboard, and those need not be the ones the program
// shows: an Arabic layout types ٠–٩, a Persian one ۰–۹, whatever language the program runs in.
// A digit is any decimal digit Unicode knows (category Nd), read as its value.

// The decimal digit a text holds as its only character (a whole code point), or -1.
int digitOf(const QString& character);

// The decimal digit that begins at index (-1 for any other character); units is set to the code
// units of the character there (2 for one outside the Basic Multilingual Plane).
int digitAt(const QString& text, qsizetype index, qsizetype* units);

// The text with every decimal digit written as 0–9; everything else stays as it is.
QString withLatinDigits(const QString& text);

// The text with every decimal digit written in the locale's own digits (٠–٩ in Arabic). position,
// when given, is an index into text and is moved along with the characters it follows.
QString withLocaleDigits(const QString& text, const QLocale& locale, int* position = nullptr);

} // namespace platform
