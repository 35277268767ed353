/*
 * Builds the address the client library connects to: the bare path for the embedded engine,
 * otherwise host, an optional port, and the path.
 */
#include "session/ServerAddress.h"

QString serverAddress(const QString &host, const QString &port, const QString &database)
{
    if (host.compare(QLatin1String("embedded"), Qt::CaseInsensitive) == 0)
        return database;
    return remoteDatabaseAddress(host, port, database);
}

QString remoteDatabaseAddress(const QString &host, const QString &port, const QString &path)
{
    const QString trimmedPort = port.trimmed();
    if (trimmedPort.isEmpty())
        return host + QLatin1Char(':') + path;
    // Example: host db, port " 3051 ", path /x.fdb gives db/3051:/x.fdb.
    return host + QLatin1Char('/') + trimmedPort + QLatin1Char(':') + path;
}
