#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testsupport {

// Points HOME (and with it the Documents folder) at a fresh temporary folder for the
// lifetime of the object, and restores the old values after.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return m_dir.path(); }
    QString documents() const { return m_dir.path() + QStringLiteral("/Documents"); }
    // The program's data folder and store under it.
    QString dataFolder() const { return documents() + QStringLiteral("/Tidemark"); }
    QString storePath() const { return dataFolder() + QStringLiteral("/Tidemark.sqlite"); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome, m_oldDocs, m_oldConfig;
    bool m_hadHome, m_hadDocs, m_hadConfig;
};

// Puts a copy of the program's template store, writable by its owner, at home's storePath().
::testing::AssertionResult copyTemplateStore(const TempHome& home);

// The folder of the built program's resources (pictures and the template store).
QString resourcesDir();
// A file under tests/fixtures in the source tree.
QString fixturePath(const QString& name);

} // namespace testsupport
