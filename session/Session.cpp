/*
 * Keeps the run's single connection object: connection() hands out only an existing one and throws
 * otherwise, while makeConnection() creates it once and returns that same object on later calls.
 */
#include "session/Session.h"

#include "session/DbError.h"
#include "session/TTransaction.h"

Session::Session() = default;
Session::~Session() = default;

TSQLConnection &Session::connection()
{
    if (!SessionConnection)
        throw DbError(QStringLiteral("Must open a connection first!"));
    return *SessionConnection;
}

TSQLConnection &Session::makeConnection()
{
    if (!SessionConnection)
        SessionConnection = std::make_unique<TSQLConnection>();
    return *SessionConnection;
}
