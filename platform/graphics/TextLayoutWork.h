#pragma once

#include <QtGlobal>

namespace platform::detail {

// For checks, not for drawing: the characters Graphics::TextLines has handed to Qt's text layout
// in this process so far, to break between words and to break anywhere. Qt looks for the end of
// a word again for every line it breaks between words, which for a word many lines long takes
// the square of its length; so such a word is broken anywhere, and each character is handed
// over about once.
struct TextLayoutWork {
    qint64 betweenWords = 0;
    qint64 anywhere = 0;
};

TextLayoutWork textLayoutWork();

// Counts characters handed to Qt's text layout.
void countTextLaidOut(qint64 characters, bool anywhere);

} // namespace platform::detail
