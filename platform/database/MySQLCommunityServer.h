#pragma once

#include "platform/database/Database.h"

namespace platform {

// A MySQL or MariaDB server, through QtSql's QMYSQL driver.
class MySQLCommunityServer : public Database {
public:
    MySQLCommunityServer() = default;

    int Port = 3306;

    // The AUTO_INCREMENT value of the last row this connection inserted (0 when none).
    qint64 LastInsertedRowID();

protected:
    QString driverName() const override { return QStringLiteral("QMYSQL"); }
    void configure(QSqlDatabase& connection) override;
    std::shared_ptr<PreparedStatement> makeStatement(const QString& sql) override;
    std::shared_ptr<RowSet> listColumns(const QString& schema, const QString& table) override;
    std::shared_ptr<RowSet> listTables() override;
    QString quotePart(const QString& part) const override;
    QString insertDefaultsSql(const QString& quotedTable) const override;
    QList<int> serverColumnTypes(const QVariant& resultHandle) const override;
};

} // namespace platform
