#pragma once

#include "platform/ui/ScriptedDialogResponder.h"
#include "reports/ReportSource.h"
#include "support/TempHome.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

// One reading of a test store; a null value is a reading without a value.
struct TestReading {
    QString dateTime;
    QVariant value;
    QString meal = QStringLiteral("Before");
    QString medication;
    QString activity = QStringLiteral("None");
    QString illness = QStringLiteral("No");
    QString stressed = QStringLiteral("No");
    QString routineChange = QStringLiteral("No");
};

// A temporary home whose store (a copy of the program's template) holds the given readings.
class StoreFixture {
public:
    explicit StoreFixture(const QList<TestReading>& readings = {});

    QString storePath() const { return m_home.storePath(); }
    QString documents() const { return m_home.documents(); }
    void addReadings(const QList<TestReading>& readings);
    void removeStore();

private:
    testsupport::TempHome m_home;
};

// Readings of March 2025 from its first hour on, one an hour, their values 100, 101, ...
QList<TestReading> marchReadings(int count);

// A report command's set-up over a store of the given readings: the clock stopped at
// 2025-03-31 10:15, dialogs answered by the scripted responder, an output folder, and a
// source for Ann Example, born 7/3/1960, whose statistics land in lowValues and highValues.
class ReportSourceTest : public ::testing::Test {
protected:
    explicit ReportSourceTest(const QList<TestReading>& readings) : store(readings) {}
    void SetUp() override;
    void TearDown() override;

    StoreFixture store;
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scoped{responder};
    QTemporaryDir out;
    ReportSource source;
    QList<double> lowValues, highValues;
};
