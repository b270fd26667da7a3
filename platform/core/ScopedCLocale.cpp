#include "platform/core/ScopedCLocale.h"

namespace platform {

namespace {

locale_t cLocale() {
    // Made once and never freed: a thread may still be inside a scope when the program ends.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

} // namespace

// uselocale(0) would only report the thread's locale, so if "C" could not be made (out of
// memory) the scope changes nothing rather than failing.
ScopedCLocale::ScopedCLocale() : m_previous(uselocale(cLocale())) {}

ScopedCLocale::~ScopedCLocale() {
    uselocale(m_previous);
}

} // namespace platform
