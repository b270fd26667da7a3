#pragma once

#include <QString>
#include <memory>

namespace testservers {

// Where the test servers started by scripts/dbservers listen and how to log in. Each value
// comes from the environment (TIDEMARK_PG_PASSWORD, TIDEMARK_MYSQL_PORT, ...) or else from
// the servers.env file the script writes in its folder.
struct ServerSettings {
    bool running = false;
    QString reason; // why the server cannot be used, when it cannot
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString database;
};

// kind is "PG" or "MYSQL".
ServerSettings serverSettings(const QString& kind);

// A database of the given kind (PostgreSQLDatabase, MySQLCommunityServer, ...) connected to
// the server the settings describe.
template <class Database> std::shared_ptr<Database> connectTo(const ServerSettings& settings) {
    auto db = std::make_shared<Database>();
    db->Host = settings.host;
    db->Port = settings.port;
    db->DatabaseName = settings.database;
    db->UserName = settings.user;
    db->Password = settings.password;
    db->Connect();
    return db;
}

// Under CI (CI=true) a server that is not running fails its tests instead of skipping them:
// a run that silently left the servers out would pass without them.
bool serversRequired();

} // namespace testservers
