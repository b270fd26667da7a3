#pragma once

#include "platform/database/Database.h"

namespace platform {

// A database reached through an ODBC data source, through QtSql's QODBC driver.
class ODBCDatabase : public Database {
public:
    ODBCDatabase() = default;

    // The data source name, or a whole ODBC connection string ("DRIVER=...;...").
    QString DataSource;

    // The key the last insert of this connection gave its row, asked of the database behind
    // the driver in its own SQL (SQLite's last_insert_rowid() where the kind is not known).
    qint64 LastInsertedRowID();

protected:
    QString driverName() const override { return QStringLiteral("QODBC"); }
    void configure(QSqlDatabase& connection) override;
    std::shared_ptr<PreparedStatement> makeStatement(const QString& sql) override;
    std::shared_ptr<RowSet> listColumns(const QString& schema, const QString& table) override;
    std::shared_ptr<RowSet> listTables() override;
    void describeColumns(const QSqlRecord& record, QList<detail::ColumnInfo>& columns) override;
};

} // namespace platform
