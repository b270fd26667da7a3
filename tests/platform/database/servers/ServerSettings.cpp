#include "ServerSettings.h"

#include <QFile>
#include <QHash>
#include <QTextStream>
#include <QtGlobal>

#include <unistd.h>

namespace testservers {

ServerSettings serverSettings(const QString& kind) {
    QString folder = qEnvironmentVariable("TIDEMARK_DBSERVERS_DIR");
    if (folder.isEmpty())
        folder = QStringLiteral("/tmp/tidemark-dbservers-%1").arg(getuid());
    QHash<QString, QString> file;
    QFile env(folder + QStringLiteral("/servers.env"));
    if (env.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&env);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals > 0)
                file.insert(line.left(equals), line.mid(equals + 1));
        }
    }
    auto value = [&](const QString& name) {
        const QString fromEnvironment = qEnvironmentVariable(("TIDEMARK_" + kind + "_" + name).toUtf8().constData());
        return fromEnvironment.isEmpty() ? file.value(kind + "_" + name) : fromEnvironment;
    };

    ServerSettings settings;
    settings.host = value(QStringLiteral("HOST"));
    if (settings.host.isEmpty())
        settings.host = QStringLiteral("127.0.0.1");
    settings.port = value(QStringLiteral("PORT")).toInt();
    settings.user = value(QStringLiteral("USER"));
    settings.password = value(QStringLiteral("PASSWORD"));
    settings.database = value(QStringLiteral("DATABASE"));
    const QString status = file.value(kind + QStringLiteral("_STATUS"));
    if (file.isEmpty())
        settings.reason = QStringLiteral("the test servers are not running (scripts/dbservers start)");
    else if (status != QLatin1String("running"))
        settings.reason = QStringLiteral("scripts/dbservers could not start the server (%1)").arg(status);
    settings.running = settings.reason.isEmpty();
    return settings;
}

bool serversRequired() {
    return qEnvironmentVariable("CI").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace testservers
