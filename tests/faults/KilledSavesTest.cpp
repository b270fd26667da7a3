// The program killed (SIGKILL) in the middle of its saves, again and again on the same store:
// the store must stay whole and hold every save that was reported done.
#include "platform/database/SQLiteDatabase.h"
#include "platform/files/FolderItem.h"
#include "support/TempHome.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace {

struct Reported {
    QString reading;
    QString medication;
    bool edited = false; // the edit was reported done
};

QString storeCheck(const QString& path) {
    platform::SQLiteDatabase db{platform::FolderItem(path)};
    db.Connect();
    QStringList lines;
    auto rows = db.SelectSQL(QStringLiteral("PRAGMA integrity_check"));
    for (; !rows->AfterLastRow(); rows->MoveToNextRow())
        lines << rows->ColumnAt(0).StringValue();
    return lines.join(QLatin1Char('\n'));
}

struct StoredRow {
    QString reading;
    QString medication;
};

QMap<qint64, StoredRow> storedRows(const QString& path) {
    platform::SQLiteDatabase db{platform::FolderItem(path)};
    db.Connect();
    QMap<qint64, StoredRow> result;
    auto rows = db.SelectSQL(QStringLiteral("SELECT ID, Reading, Medication FROM Readings"));
    for (; !rows->AfterLastRow(); rows->MoveToNextRow())
        result.insert(rows->ColumnAt(0).IntegerValue(),
                      {rows->ColumnAt(1).StringValue(), rows->ColumnAt(2).StringValue()});
    return result;
}

} // namespace

TEST(KilledWhileSaving, TheStoreStaysWholeAndKeepsEverySaveReportedDone) {
    QTemporaryDir dir;
    const QString store = dir.path() + QStringLiteral("/Tidemark.sqlite");
    ASSERT_TRUE(QFile::copy(testsupport::resourcesDir() + QStringLiteral("/Tidemark.sqlite"), store));
    QFile::setPermissions(store, QFile::ReadOwner | QFile::WriteOwner);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    QMap<qint64, Reported> reported;

    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        QProcess helper;
        helper.start(QStringLiteral(TIDEMARK_SAVE_LOOP), {store, QStringLiteral("run%1").arg(run)});
        ASSERT_TRUE(helper.waitForStarted(10000));

        // Let it report some saves, then kill it at a random moment of the cycle that follows.
        const int savesBeforeKill = std::uniform_int_distribution<int>(1, 30)(random);
        QByteArray output;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (output.count("saved ") < savesBeforeKill && helper.state() == QProcess::Running &&
               std::chrono::steady_clock::now() < deadline) {
            helper.waitForReadyRead(1000);
            output += helper.readAllStandardOutput();
        }
        ASSERT_EQ(helper.state(), QProcess::Running) << helper.readAllStandardError().toStdString();
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(random)));
        ::kill(pid_t(helper.processId()), SIGKILL);
        ASSERT_TRUE(helper.waitForFinished(10000));
        EXPECT_EQ(helper.exitStatus(), QProcess::CrashExit) << helper.readAllStandardError().toStdString();
        output += helper.readAllStandardOutput();

        // Only whole lines were reported; a line cut by the kill was not.
        const qsizetype end = output.lastIndexOf('\n');
        for (const QByteArray& line : output.left(end + 1).split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 4 && parts[0] == "saved")
                reported.insert(parts[1].toLongLong(), {QString::fromUtf8(parts[2]), QString::fromUtf8(parts[3])});
            else if (parts.size() == 3 && parts[0] == "edited")
                reported[parts[1].toLongLong()].edited = true;
        }

        ASSERT_EQ(storeCheck(store), QStringLiteral("ok"));
        const QMap<qint64, StoredRow> stored = storedRows(store);
        for (auto it = reported.cbegin(); it != reported.cend(); ++it) {
            ASSERT_TRUE(stored.contains(it.key())) << "reported save " << it.key() << " is gone";
            const StoredRow& row = stored[it.key()];
            EXPECT_EQ(row.reading, it->reading) << it.key();
            const QString edited = it->medication + QStringLiteral("-edited");
            if (it->edited)
                EXPECT_EQ(row.medication, edited) << it.key();
            else // an edit that was not reported may or may not have been committed
                EXPECT_TRUE(row.medication == it->medication || row.medication == edited)
                    << it.key() << " holds " << row.medication.toStdString();
        }
        // At most the one save in flight may have been committed without being reported.
        EXPECT_LE(stored.size(), reported.size() + run + 1);
    }
    EXPECT_GE(reported.size(), 8);
}
