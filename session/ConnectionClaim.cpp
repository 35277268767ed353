/*
 * Ties a connection's claim to this object's life: claimed on construction, released on
 * destruction, handed to the working thread by adopt.
 */
#include "session/ConnectionClaim.h"

#include "session/TSQLConnection.h"

ConnectionClaim::ConnectionClaim(TSQLConnection &connection, const QString &holder) : m_connection(connection)
{
    m_connection.claim(holder);
}

ConnectionClaim::~ConnectionClaim()
{
    m_connection.release();
}

void ConnectionClaim::adopt()
{
    m_connection.adopt();
}
