/*
 * Keeps two process-wide atomic counters; countTextLaidOut adds to them and textLayoutWork reads
 * them.
 */
#include "platform/graphics/TextLayoutWork.h"

#include <atomic>

namespace platform::detail {

namespace {

std::atomic<qint64> s_laidOutBetweenWords{0};
std::atomic<qint64> s_laidOutAnywhere{0};

} // namespace

TextLayoutWork textLayoutWork() {
    return {s_laidOutBetweenWords.load(), s_laidOutAnywhere.load()};
}

// The flag picks the counter: countTextLaidOut(5, true) adds 5 to the anywhere count only.
void countTextLaidOut(qint64 characters, bool anywhere) {
    (anywhere ? s_laidOutAnywhere : s_laidOutBetweenWords) += characters;
}

} // namespace platform::detail
