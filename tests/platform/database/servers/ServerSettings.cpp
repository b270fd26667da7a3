/*
 * Gathers one server's address and login for the database tests. Each value is taken from the
 * environment variable TIDEMARK_<kind>_<name> when that is non-empty, and otherwise from the
 * servers file. It then decides from the file whether the server may be used.
 */
#include "ServerSettings.h"

#include "support/TestServersFile.h"

#include <QHash>
#include <QtGlobal>

namespace testservers {

ServerSettings serverSettings(const QString& kind) {
    const QHash<QString, QString> file = testsupport::testServersFile();
    // An empty environment variable counts as unset, so it cannot blank out a value from the file.
    auto value = [&](const QString& name) {
        const QString fromEnvironment = qEnvironmentVariable(("TIDEMARK_" + kind + "_" + name).toUtf8().constData());
        return fromEnvironment.isEmpty() ? file.value(kind + "_" + name) : fromEnvironment;
    };

    ServerSettings settings;
    settings.host = value(QStringLiteral("HOST"));
    if (settings.host.isEmpty())
        settings.host = QStringLiteral("127.0.0.1");
    // A missing or non-numeric port becomes 0.
    settings.port = value(QStringLiteral("PORT")).toInt();
    settings.user = value(QStringLiteral("USER"));
    settings.password = value(QStringLiteral("PASSWORD"));
    settings.database = value(QStringLiteral("DATABASE"));
    // The status comes only from the file. A missing file gives the support code's reason, and any
    // status other than "running" is named in the reason. Running is true only when no reason was
    // set.
    const QString status = file.value(kind + QStringLiteral("_STATUS"));
    if (file.isEmpty())
        settings.reason = testsupport::noTestServersReason();
    else if (status != QLatin1String("running"))
        settings.reason = QStringLiteral("scripts/dbservers could not start the server (%1)").arg(status);
    settings.running = settings.reason.isEmpty();
    return settings;
}

// Any letter case counts, so CI=TRUE also makes the servers required.
bool serversRequired() {
    return qEnvironmentVariable("CI").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace testservers
