// Backup Data killed (SIGKILL) in the middle of writing its copy: the copy never takes the
// target's name, and the temporary file it leaves goes at the next backup to that folder, while
// a backup still at work there keeps its own.
#include "platform/database/SQLiteDatabase.h"
#include "platform/files/FolderItem.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

qint64 readingsIn(const QString& path) {
    platform::SQLiteDatabase db{platform::FolderItem(path)};
    db.Connect();
    return db.SelectSQL(QStringLiteral("SELECT count(*) FROM Readings"))->ColumnAt(0).IntegerValue();
}

} // namespace

TEST(KilledBackup, LeavesNoFileOnceTheNextBackupToThatFolderRuns) {
    QTemporaryDir dir;
    const QString store = dir.path() + QStringLiteral("/Tidemark.sqlite");
    ASSERT_TRUE(QFile::copy(testsupport::resourcesDir() + QStringLiteral("/Tidemark.sqlite"), store));
    QFile::setPermissions(store, QFile::ReadOwner | QFile::WriteOwner);
    platform::SQLiteDatabase db{platform::FolderItem(store)};
    db.Connect();
    db.BeginTransaction();
    for (int i = 0; i < 3000; ++i)
        db.ExecuteSQL(QStringLiteral("INSERT INTO Readings (DateTime, Reading, Meal, Medication) VALUES "
                                     "(datetime('now', '-%1 minutes'), 120, 'Before', printf('%0300d', %1))")
                          .arg(i));
    db.CommitTransaction();
    const QString backups = dir.path() + QStringLiteral("/backups");
    ASSERT_TRUE(QDir().mkpath(backups));
    const QString name = QString(255 - 7, QLatin1Char('k')) + QStringLiteral(".sqlite");

    QProcess helper;
    helper.start(QStringLiteral(TIDEMARK_STORE_HELPER), {QStringLiteral("backup"), store, backups + '/' + name});
    ASSERT_TRUE(helper.waitForStarted(10000));
    QByteArray output;
    while (!output.contains("inside\n") && helper.waitForReadyRead(60000))
        output += helper.readAllStandardOutput();
    ASSERT_TRUE(output.contains("inside\n")) << output.toStdString() << helper.readAllStandardError().toStdString();
    // Stopped midway: its temporary copy is there, the target is not. Another backup to the
    // folder meanwhile leaves the running one's file alone.
    const QStringList midway = entries(backups);
    ASSERT_EQ(midway.size(), 1) << midway.join(' ').toStdString();
    EXPECT_TRUE(midway.first().startsWith(QStringLiteral(".partial-"))) << midway.first().toStdString();
    db.BackupTo(platform::FolderItem(backups + QStringLiteral("/other.sqlite")));
    EXPECT_EQ(entries(backups), QStringList(midway) << QStringLiteral("other.sqlite"));

    ::kill(pid_t(helper.processId()), SIGKILL);
    ASSERT_TRUE(helper.waitForFinished(10000));
    EXPECT_EQ(entries(backups), QStringList(midway) << QStringLiteral("other.sqlite"));

    db.BackupTo(platform::FolderItem(backups + '/' + name));
    EXPECT_EQ(entries(backups), (QStringList{name, QStringLiteral("other.sqlite")}));
    EXPECT_EQ(readingsIn(backups + '/' + name), 3000);
}
