/*
 * Checks made before a database is created: whether a database on a server opens for a given user,
 * and whether a file can be made at a local path. Each check works on a fresh connection or file
 * of its own, and a check that succeeds leaves nothing open or behind.
 */
#include "createdb/DatabaseProbe.h"

#include "session/TSQLConnection.h"

#include <QFile>

void setConnectionTarget(TSQLConnection &connection, const QString &host, const QString &port, const QString &path,
                         const QString &user, const QString &password)
{
    // The parameter names are the ones TSQLConnection reads, so their spelling and case must stay
    // as they are.
    connection.Params.setValue(QStringLiteral("hostname"), host);
    connection.Params.setValue(QStringLiteral("Port"), port);
    connection.Params.setValue(QStringLiteral("database"), path);
    connection.Params.setValue(QStringLiteral("user_name"), user);
    connection.Params.setValue(QStringLiteral("Password"), password);
}

std::optional<DbError> databaseOpenError(const QString &host, const QString &port, const QString &path, const QString &user,
                          const QString &password)
{
    // The connection lives only for this call. Any DbError from Open becomes the result, and other
    // exceptions pass on to the caller.
    TSQLConnection connection;
    setConnectionTarget(connection, host, port, path, user, password);
    try {
        connection.Open();
    } catch (const DbError &error) {
        return error;
    }
    return std::nullopt;
}

QString fileCreationError(const QString &path)
{
    // NewOnly also refuses a path that exists already, so an existing file is reported as an error
    // too. After a successful test, the empty file is closed and removed.
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QStringLiteral("Cannot create %1: %2").arg(path, probe.errorString());
    probe.close();
    probe.remove();
    return QString();
}
