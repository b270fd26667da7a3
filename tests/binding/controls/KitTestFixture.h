#pragma once

// Shared by the kit's control tests: a throw-away SQLite store, a window holding one table
// connection, and a guard that sets the default locale for one test.

#include "binding/connection/TableConnection.h"
#include "platform/database/SQLiteDatabase.h"
#include "platform/files/FolderItem.h"
#include "platform/ui/DesktopWindow.h"

#include <QApplication>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace kittest {

// A store in a temporary folder, made from the statements given.
class Store {
public:
    explicit Store(const QStringList& statements) {
        db = std::make_shared<platform::SQLiteDatabase>(platform::FolderItem(m_dir.path() + "/kit.sqlite"));
        db->CreateDatabase();
        for (const QString& sql : statements)
            db->ExecuteSQL(sql);
    }
    QString path() const { return m_dir.path() + "/kit.sqlite"; }
    std::shared_ptr<platform::SQLiteDatabase> db;

private:
    QTemporaryDir m_dir;
};

// A window with one table connection on table; the test makes its controls on it.
class KitWindow : public platform::DesktopWindow {
public:
    explicit KitWindow(const QString& table = QString()) {
        SetSize(640, 480);
        connection = new BindKit::TableConnection(this);
        connection->Table = table;
    }
    // Raises the Opening events, shows the window and waits until it is the active one (an
    // event wait, not a sleep), so focus changes reach the controls.
    void open() {
        ensureOpened();
        Show();
        widget()->activateWindow();
        if (!QTest::qWaitForWindowActive(widget()))
            ADD_FAILURE() << "the window did not become active";
    }
    void bind(const std::shared_ptr<platform::Database>& db) {
        connection->Connection = db;
        connection->BindAllControls(this);
    }
    // Takes the connection away before its deferred opening binds the window's controls: they
    // stay unbound however long the test takes.
    void dropConnection() {
        delete connection;
        connection = nullptr;
    }
    BindKit::TableConnection* connection;
};

// Sets the default locale for the length of a test.
class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale& locale) : m_old(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

} // namespace kittest
