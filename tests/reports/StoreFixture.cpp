#include "StoreFixture.h"

#include "platform/database/SQLiteDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

StoreFixture::StoreFixture(const QList<TestReading>& readings) {
    QDir().mkpath(m_home.dataFolder());
    const QString templateStore = testsupport::resourcesDir() + QStringLiteral("/Tidemark.sqlite");
    EXPECT_TRUE(QFile::copy(templateStore, storePath())) << templateStore.toStdString();
    QFile::setPermissions(storePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    addReadings(readings);
}

void StoreFixture::addReadings(const QList<TestReading>& readings) {
    platform::SQLiteDatabase db{platform::FolderItem(storePath())};
    db.Connect();
    for (const TestReading& r : readings)
        db.ExecuteSQL(QStringLiteral("INSERT INTO Readings (DateTime, Reading, Meal, Medication, Activity, Illness, "
                                     "Stressed, RoutineChange) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {r.dateTime, r.value, r.meal, r.medication, r.activity, r.illness, r.stressed, r.routineChange});
    db.Close();
}

void StoreFixture::removeStore() {
    QFile::remove(storePath());
}

QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}
