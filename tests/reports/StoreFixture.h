#pragma once

#include "support/TempHome.h"

#include <QList>
#include <QString>
#include <QVariant>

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

// Runs a program and returns what it wrote to standard output; empty when it failed.
QString runTool(const QString& program, const QStringList& arguments);
