#pragma once

#include "platform/database/Database.h"

namespace platform {

// A database reached through an ODBC data source, through QtSql's QODBC driver.
class ODBCDatabase : public Database {
public:
    ODBCDatabase() = default;

    // The data source name, or a whole ODBC connection string ("DRIVER=...;...").
    QString DataSource;

protected:
    QString driverName() const override { return QStringLiteral("QODBC"); }
    void configure(QSqlDatabase& connection) override;
    std::shared_ptr<PreparedStatement> makeStatement(const QString& sql) override;
    std::shared_ptr<RowSet> listColumns(const QString& schema, const QString& table) override;
    std::shared_ptr<RowSet> listTables() override;
};

} // namespace platform
