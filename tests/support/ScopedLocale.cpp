#include "support/ScopedLocale.h"

#include <QtGlobal>
#include <clocale>
#include <gtest/gtest.h>

namespace testsupport {

QStringList testLocales() {
    return {QStringLiteral("de_DE.UTF-8"), QStringLiteral("fr_FR.UTF-8"), QStringLiteral("tr_TR.UTF-8"),
            QStringLiteral("ja_JP.UTF-8")};
}

ScopedLocale::ScopedLocale(const QString& name)
    : m_previous(std::setlocale(LC_ALL, nullptr)), m_oldLocPath(qgetenv("LOCPATH")),
      m_hadLocPath(qEnvironmentVariableIsSet("LOCPATH")) {
    // The C library reads LOCPATH at every setlocale, so it is needed only while switching.
    qputenv("LOCPATH", TIDEMARK_TEST_LOCALES);
    m_ok = std::setlocale(LC_ALL, name.toUtf8().constData()) != nullptr;
    if (m_hadLocPath)
        qputenv("LOCPATH", m_oldLocPath);
    else
        qunsetenv("LOCPATH");
    if (!m_ok)
        ADD_FAILURE() << "the test locale " << name.toStdString() << " is not in " TIDEMARK_TEST_LOCALES
                      << " (the build's test_locales target makes it)";
}

ScopedLocale::~ScopedLocale() {
    // Under the machine's own LOCPATH again, where the locale the test started in was found.
    std::setlocale(LC_ALL, m_previous.constData());
}

} // namespace testsupport
