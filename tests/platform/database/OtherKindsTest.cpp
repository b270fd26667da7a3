#include "platform/database/DatabaseException.h"
#include "platform/database/MySQLCommunityServer.h"
#include "platform/database/ODBCDatabase.h"
#include "platform/database/PostgreSQLDatabase.h"

#include <QVariant>
#include <gtest/gtest.h>

// A result and a statement as a QMYSQL driver built on MySQL's own client library names them;
// they are laid out otherwise than MariaDB's, whose header this program is built with. Zeroed,
// so that reading one as MariaDB's finds nothing to follow.
struct MYSQL_RES {
    unsigned char bytes[4096] = {};
};
struct MYSQL_STMT {
    unsigned char bytes[4096] = {};
};

using namespace platform;

namespace {

struct ReadableMySQL : MySQLCommunityServer {
    using MySQLCommunityServer::serverColumnTypes;
};

} // namespace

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

// A handle is read only when its type is the client library's that the program was built with;
// one of another is passed over, and noted in the debug log once in the process.
TEST(OtherKinds, AServerDriverHandleOfAnotherClientLibraryIsNotReadAndIsNotedOnce) {
    ReadableMySQL mysql;
    MYSQL_RES result;
    MYSQL_STMT statement;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(mysql.serverColumnTypes(QVariant::fromValue(&result)).isEmpty());
    EXPECT_TRUE(mysql.serverColumnTypes(QVariant::fromValue(&statement)).isEmpty());
    const QString log = QString::fromStdString(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(log.count(QStringLiteral("result handle")), 1) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("QMYSQL's result handle, of type MYSQL_RES*"))) << log.toStdString();
}
