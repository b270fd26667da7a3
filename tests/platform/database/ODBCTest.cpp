#include "platform/database/DatabaseException.h"
#include "platform/database/ODBCDatabase.h"
#include "platform/database/SQLiteDatabase.h"
#include "platform/files/FolderItem.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {
// The SQLite ODBC driver of unixODBC, when scripts/deps has installed it.
bool haveSQLiteODBCDriver() {
    QFile drivers(QStringLiteral("/etc/odbcinst.ini"));
    return drivers.open(QIODevice::ReadOnly) && drivers.readAll().contains("[SQLite3]");
}
} // namespace

// An ODBC data source reached through a connection string: the column listing with its key,
// and a query with a bound value, over the real driver.
TEST(ODBC, ListsColumnsAndRunsBoundQueriesThroughTheDriver) {
    if (!haveSQLiteODBCDriver())
        GTEST_SKIP() << "The SQLite ODBC driver (libsqliteodbc) is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("store.sqlite"));
    {
        SQLiteDatabase sqlite{FolderItem(path)};
        sqlite.CreateDatabase();
        sqlite.ExecuteSQL(
            QStringLiteral("CREATE TABLE Readings (ID INTEGER PRIMARY KEY, DateTime TEXT, Reading INTEGER)"));
        sqlite.ExecuteSQL(QStringLiteral("INSERT INTO Readings (DateTime, Reading) VALUES (?, ?), (?, ?)"),
                          {QStringLiteral("2026-12-01 08:00:00"), 120, QStringLiteral("2026-12-02 08:00:00"), 95});
        sqlite.Close();
    }

    ODBCDatabase odbc;
    odbc.DataSource = QStringLiteral("DRIVER=SQLite3;Database=") + path;
    odbc.Connect();
    ASSERT_TRUE(odbc.IsConnected());

    QStringList names, keys;
    for (auto columns = odbc.TableColumns(QStringLiteral("Readings")); !columns->AfterLastRow();
         columns->MoveToNextRow()) {
        names << columns->Column(QStringLiteral("ColumnName")).StringValue();
        if (columns->Column(QStringLiteral("IsPrimary")).BooleanValue())
            keys << names.last();
    }
    EXPECT_EQ(names, (QStringList{"ID", "DateTime", "Reading"}));
    EXPECT_EQ(keys, QStringList{"ID"});

    auto rows = odbc.SelectSQL(QStringLiteral("SELECT DateTime FROM Readings WHERE Reading > ?"), {100});
    ASSERT_EQ(rows->RowCount(), 1);
    EXPECT_EQ(rows->Column(QStringLiteral("DateTime")).StringValue(), QStringLiteral("2026-12-01 08:00:00"));
    // A value that looks like SQL stays a value.
    rows =
        odbc.SelectSQL(QStringLiteral("SELECT * FROM Readings WHERE DateTime = ?"), {QStringLiteral("x' OR '1'='1")});
    EXPECT_EQ(rows->RowCount(), 0);
}
