#pragma once

#include "platform/database/Database.h"

namespace platform {

// A PostgreSQL server, through QtSql's QPSQL driver. Placeholders are "$1", "$2", ...
// (each may appear more than once); "?" works as well.
class PostgreSQLDatabase : public Database {
public:
    PostgreSQLDatabase() = default;

    int Port = 5432;

protected:
    QString driverName() const override { return QStringLiteral("QPSQL"); }
    void configure(QSqlDatabase& connection) override;
    QString placeholderSql(const QString& sql, QVariantList& values) const override;
    std::shared_ptr<PreparedStatement> makeStatement(const QString& sql) override;
    std::shared_ptr<RowSet> listColumns(const QString& schema, const QString& table) override;
    std::shared_ptr<RowSet> listTables() override;
    QString quotePart(const QString& part) const override;
    QList<int> serverColumnTypes(const QVariant& resultHandle) const override;
};

} // namespace platform
