/*
 * TempHome saves HOME, XDG_DOCUMENTS_DIR and XDG_CONFIG_HOME, together with whether each was set.
 * It points the first and last into its temporary folder and unsets the second. Its destructor
 * puts each back or unsets it again. The free functions build paths from the build's compile-time
 * folders, and copyTemplateStore puts the built template store at the home's store path.
 */
#include "support/TempHome.h"

#include <QFile>
#include <QtGlobal>

namespace testsupport {

TempHome::TempHome()
    : m_oldHome(qgetenv("HOME")), m_oldDocs(qgetenv("XDG_DOCUMENTS_DIR")), m_oldConfig(qgetenv("XDG_CONFIG_HOME")),
      m_hadHome(qEnvironmentVariableIsSet("HOME")), m_hadDocs(qEnvironmentVariableIsSet("XDG_DOCUMENTS_DIR")),
      m_hadConfig(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
    qputenv("HOME", m_dir.path().toUtf8());
    // An empty config folder, so no user-dirs.dirs of the real user names another Documents.
    qputenv("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/.config")).toUtf8());
    // Unset, so the Documents folder is found from HOME.
    qunsetenv("XDG_DOCUMENTS_DIR");
}

TempHome::~TempHome() {
    // Tells a variable that was unset from one that was set to an empty value, and restores each
    // as it was.
    auto restore = [](const char* name, bool had, const QByteArray& value) {
        if (had)
            qputenv(name, value);
        else
            qunsetenv(name);
    };
    restore("HOME", m_hadHome, m_oldHome);
    restore("XDG_DOCUMENTS_DIR", m_hadDocs, m_oldDocs);
    restore("XDG_CONFIG_HOME", m_hadConfig, m_oldConfig);
}

::testing::AssertionResult copyTemplateStore(const TempHome& home) {
    // Makes Documents and Tidemark under the home in one call.
    if (!QDir().mkpath(home.dataFolder()))
        return ::testing::AssertionFailure() << "could not make " << home.dataFolder().toStdString();
    const QString templateStore = resourcesDir() + QStringLiteral("/Tidemark.sqlite");
    // QFile::copy does not overwrite, so a second copy into the same home fails here.
    if (!QFile::copy(templateStore, home.storePath()))
        return ::testing::AssertionFailure() << "could not copy " << templateStore.toStdString();
    // The copy takes the template's permissions; these make it readable and writable by its owner
    // alone.
    QFile::setPermissions(home.storePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return ::testing::AssertionSuccess();
}

QString resourcesDir() {
    return QStringLiteral(TIDEMARK_BINARY_DIR "/resources");
}

QString fixturePath(const QString& name) {
    return QStringLiteral(TIDEMARK_SOURCE_DIR "/tests/fixtures/") + name;
}

} // namespace testsupport
