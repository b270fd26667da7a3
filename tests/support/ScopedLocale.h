#pragma once

#include <QByteArray>
#include <QStringList>

namespace testsupport {

// The languages the build makes for the tests (into TIDEMARK_TEST_LOCALES): decimal commas
// (de_DE, fr_FR, tr_TR), Turkish's dotless i, and a multibyte language (ja_JP). The build also
// makes languages whose digits are not 0-9 (ar_EG, fa_IR, bn_BD, my_MM, mr_IN, ne_NP) for the tests
// of typed digits; they are not in this list.
QStringList testLocales();

// For the object's lifetime the C library runs in one of the test locales ("de_DE.UTF-8"),
// every category, as the QApplication or a library that resets the locale leaves a person's
// program; the old locale comes back afterwards. A locale the build did not make fails the
// test, saying so; ok() then is false and the C library's locale is unchanged.
class ScopedLocale {
public:
    explicit ScopedLocale(const QString& name);
    ~ScopedLocale();
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    bool ok() const { return m_ok; }

private:
    QByteArray m_previous;
    QByteArray m_oldLocPath;
    bool m_hadLocPath = false;
    bool m_ok = false;
};

} // namespace testsupport
