// Database connections: opening an SQLite file or a PostgreSQL or MySQL server when no database
// is set, taking the database lent by the application object, and the PostgreSQL search path
// for a table named with its schema.
#include "binding/connection/TableConnection.h"

#include "platform/core/DebugLog.h"
#include "platform/database/Database.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/MySQLCommunityServer.h"
#include "platform/database/PostgreSQLDatabase.h"
#include "platform/database/SQLiteDatabase.h"
#include "platform/files/FolderItem.h"

namespace BindKit {

using platform::DatabaseException;

bool TableConnection::Connected(const platform::FolderItem& file) {
    if (Connection || file.isNull())
        return Connection && Connection->IsConnected();
    auto sqlite = std::make_shared<platform::SQLiteDatabase>();
    sqlite->DatabaseFile = file;
    return connectAndKeep(sqlite);
}

bool TableConnection::connectAndKeep(const std::shared_ptr<platform::Database>& database) {
    Connection = database;
    try {
        database->Connect();
        return true;
    } catch (const DatabaseException&) {
        // A database that never connected is not kept: a later call tries again.
        Connection = nullptr;
        return false;
    }
}

bool TableConnection::Connected(DatabaseServer kind, const QString& host, qint64 port, const QString& databaseName,
                                const QString& userName, const QString& password) {
    if (Connection)
        return Connection->IsConnected();
    try {
        std::shared_ptr<platform::Database> server;
        switch (kind) {
        case DatabaseServer::MySQL: {
            auto mysql = std::make_shared<platform::MySQLCommunityServer>();
            server = mysql;
            mysql->Host = host;
            mysql->Port = int(port);
            break;
        }
        case DatabaseServer::PostgreSQL: {
            auto postgres = std::make_shared<platform::PostgreSQLDatabase>();
            server = postgres;
            postgres->Host = host;
            postgres->Port = int(port);
            break;
        }
        }
        if (!server) {
            platform::DebugLog(QStringLiteral("BindKit: unknown database server kind %1").arg(qint64(kind)));
            throw DatabaseException(QStringLiteral("Unknown database server kind %1.").arg(qint64(kind)));
        }
        server->DatabaseName = databaseName;
        server->UserName = userName;
        server->Password = password;
        return connectAndKeep(server);
    } catch (const DatabaseException&) {
        Connection = nullptr;
        reportError(ErrorConnection, QStringLiteral("Error: No connection to the database could be made."));
        return false;
    }
}

void TableConnection::Connect() {
    Connection = ExistingDBConnection();
}

void TableConnection::SetPostgreSQLSchema() {
    const qsizetype dot = Table.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return;
    const QString schema = Table.left(dot);
    Table = Table.mid(dot + 1);
    // The schema is written as an identifier: a plain name as it stands, anything else quoted.
    database().ExecuteSQL(QStringLiteral("SET search_path TO ") + database().quoteIdentifier(schema) +
                          QStringLiteral(";"));
}

} // namespace BindKit
