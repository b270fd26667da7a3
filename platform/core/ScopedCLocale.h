#pragma once

#include <locale.h>

namespace platform {

// While it lives, the C library works on this thread in the "C" locale: numbers are written
// and read with a decimal point, and letters change case as in English, whatever language the
// person runs the program in. Made around calls into a C library that writes files with
// printf-style formatting or compares names with strcasecmp (libxlsxwriter), so the file is
// the same in every language and a name compares alike under Turkish's dotless i. Only the
// calling thread is switched (uselocale), so nothing else the program does changes language.
class ScopedCLocale {
public:
    ScopedCLocale();
    ~ScopedCLocale();
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t m_previous;
};

} // namespace platform
