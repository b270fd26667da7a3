#include "MariaDBClientObjects.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/MySQLCommunityServer.h"
#include "platform/database/ODBCDatabase.h"
#include "platform/database/PostgreSQLDatabase.h"

#include <QVariant>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

// A result and a statement as a QMYSQL driver built on MySQL's own client library names them;
// they are laid out otherwise than MariaDB's, whose header this program is built with.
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
// one of another is passed over, and noted in the debug log once in the process. The handles
// hold what MariaDB's library would read as a result and a statement of one column, so that one
// read as its own shows as that column. The note is counted in a process of its own, which no
// test before it has made note anything.
TEST(OtherKinds, AServerDriverHandleOfAnotherClientLibraryIsNotReadAndIsNotedOnce) {
    ReadableMySQL mysql;
    MYSQL_RES result;
    MYSQL_STMT statement;
    writeMariaDBResultWithOneColumn(result.bytes, sizeof result.bytes);
    writeMariaDBStatementWithOneColumn(statement.bytes, sizeof statement.bytes);

    // The process of its own runs this test again up to here: nothing before this has been noted.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::testing::internal::CaptureStderr();
            mysql.serverColumnTypes(QVariant::fromValue(&result));
            mysql.serverColumnTypes(QVariant::fromValue(&statement));
            mysql.serverColumnTypes(QVariant::fromValue(&result));
            const QString log = QString::fromStdString(::testing::internal::GetCapturedStderr());
            std::fprintf(stderr, "%s", qPrintable(log));
            std::exit(log.count(QStringLiteral("result handle")) == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "QMYSQL's result handle, of type MYSQL_RES\\*, is not read");

    EXPECT_TRUE(mysql.serverColumnTypes(QVariant::fromValue(&result)).isEmpty());
    EXPECT_TRUE(mysql.serverColumnTypes(QVariant::fromValue(&statement)).isEmpty());
}
