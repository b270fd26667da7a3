/*
 * Builds test stores for the report tests by copying the program's template store into a temporary
 * home and inserting readings through the database layer. addReadings can be called again to
 * append more readings. marchReadings supplies hourly readings, and ReportSourceTest's SetUp fixes
 * the clock and points its source at the fixture's store.
 */
#include "StoreFixture.h"

#include "platform/core/Clock.h"
#include "platform/database/SQLiteDatabase.h"

#include <QFile>
#include <gtest/gtest.h>

StoreFixture::StoreFixture(const QList<TestReading>& readings) {
    // A failed copy is reported but does not stop the constructor, so the inserts still run.
    EXPECT_TRUE(testsupport::copyTemplateStore(m_home));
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

QList<TestReading> marchReadings(int count) {
    QList<TestReading> readings;
    for (int i = 0; i < count; ++i) {
        TestReading r;
        // The day is 1 + i / 24 and the hour is i % 24, both zero-padded; for example, i = 25
        // gives "2025-03-02 01:00:00".
        r.dateTime = QStringLiteral("2025-03-%1 %2:00:00")
                         .arg(1 + i / 24, 2, 10, QLatin1Char('0'))
                         .arg(i % 24, 2, 10, QLatin1Char('0'));
        r.value = 100 + i;
        readings.append(r);
    }
    return readings;
}

void ReportSourceTest::SetUp() {
    platform::Clock::setFixedNow(QDateTime(QDate(2025, 3, 31), QTime(10, 15)));
    source.StorePath = store.storePath();
    source.Name = QStringLiteral("Ann Example");
    source.DOBDay = 7;
    source.DOBMonth = 3;
    source.DOBYear = 1960;
    // The source holds pointers to the fixture's own lists, so tests can read back the statistics
    // a report fills in.
    source.lowValues = &lowValues;
    source.highValues = &highValues;
}

void ReportSourceTest::TearDown() {
    // Releasing the fixed time lets later tests see the real clock.
    platform::Clock::clearFixedNow();
}
