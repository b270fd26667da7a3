#pragma once

#include "app/DataFolder.h"
#include "app/Tidemark.h"

#include "platform/core/Clock.h"
#include "platform/database/SQLiteDatabase.h"
#include "platform/ui/DesktopWindow.h"
#include "platform/ui/ScriptedDialogResponder.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

// A fresh home folder, a scripted dialog responder and an application object per test; the
// test raises the application's Opening itself, as the framework does at start-up.
class AppTest : public ::testing::Test {
protected:
    AppTest() : m_scope(responder) {}

    ~AppTest() override {
        closeWindows();
        app.reset();
        platform::Clock::clearFixedNow();
        TidemarkFiles::setResourcesFolderForTesting({});
    }

    void makeApp() { app = std::make_unique<Tidemark>(); }

    // Closes every window the test opened, so the next test starts without one.
    void closeWindows() {
        if (!app)
            return;
        QList<QPointer<platform::DesktopWindow>> windows;
        for (platform::DesktopWindow* window : app->Windows())
            windows.append(window);
        for (const QPointer<platform::DesktopWindow>& window : windows)
            delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The template copied into place, as a start would leave it, for tests that fill the
    // store before the start.
    std::shared_ptr<platform::SQLiteDatabase> makeStore() {
        QDir().mkpath(home.dataFolder());
        EXPECT_TRUE(QFile::copy(testsupport::resourcesDir() + QStringLiteral("/Tidemark.sqlite"), home.storePath()));
        QFile(home.storePath()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        auto db = std::make_shared<platform::SQLiteDatabase>(platform::FolderItem(home.storePath()));
        db->Connect();
        return db;
    }

    static void addReading(platform::SQLiteDatabase& db, const QString& dateTime, int reading,
                           const QString& medication = QString()) {
        db.ExecuteSQL(QStringLiteral("INSERT INTO Readings (DateTime, Reading, Meal, Medication) VALUES (?, ?, ?, ?)"),
                      {dateTime, reading, QStringLiteral("Before"), medication});
    }

    QStringList storedDateTimes() {
        platform::SQLiteDatabase db{platform::FolderItem(home.storePath())};
        db.Connect();
        QStringList result;
        const auto rows = db.SelectSQL(QStringLiteral("SELECT DateTime FROM Readings ORDER BY DateTime"));
        for (const platform::DatabaseRow& row : *rows)
            result << row.Column(QStringLiteral("DateTime")).StringValue();
        return result;
    }

    void writeDataFile(const QByteArray& bytes) {
        QDir().mkpath(home.dataFolder());
        QFile file(home.dataFolder() + QStringLiteral("/Tidemark.dta"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    testsupport::TempHome home;
    platform::ScriptedDialogResponder responder;
    std::unique_ptr<Tidemark> app;

private:
    platform::ScopedResponder m_scope;
};
