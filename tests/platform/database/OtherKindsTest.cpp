#include "platform/database/DatabaseException.h"
#include "platform/database/MySQLCommunityServer.h"
#include "platform/database/ODBCDatabase.h"
#include "platform/database/PostgreSQLDatabase.h"

#include <gtest/gtest.h>

using namespace platform;

// A connection that cannot be made raises DatabaseException and leaves the object closed,
// for every kind; nothing listens on port 9 of the loopback address.
TEST(OtherKinds, FailedConnectsLeaveTheObjectClosed) {
    PostgreSQLDatabase postgres;
    postgres.Host = QStringLiteral("127.0.0.1");
    postgres.Port = 9;
    MySQLCommunityServer mysql;
    mysql.Host = QStringLiteral("127.0.0.1");
    mysql.Port = 9;
    ODBCDatabase odbc;
    odbc.DataSource = QStringLiteral("NoSuchDataSource");
    for (Database* database : std::initializer_list<Database*>{&postgres, &mysql, &odbc}) {
        try {
            database->Connect();
            ADD_FAILURE() << "connected";
        } catch (const DatabaseException& error) {
            EXPECT_FALSE(error.Message.isEmpty());
        }
        EXPECT_FALSE(database->IsConnected());
        EXPECT_THROW(database->SelectSQL(QStringLiteral("SELECT 1")), DatabaseException);
        EXPECT_THROW(database->Prepare(QStringLiteral("SELECT 1")), DatabaseException);
    }
}
