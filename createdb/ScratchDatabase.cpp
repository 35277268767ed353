/*
 * Creates a database as SYSDBA at the given place and keeps an administrator attachment open on
 * it. drop() or the destructor then drops it, and m_dropped makes sure that is tried only once.
 */
#include "createdb/ScratchDatabase.h"

#include "createdb/DatabaseProbe.h"
#include "session/DbError.h"
#include "session/ServerAddress.h"

ScratchDatabase::ScratchDatabase(const QString &host, const QString &port, const QString &path,
                                 const QString &adminPassword)
{
    const QString administrator = QStringLiteral("SYSDBA");
    TSQLConnection::CreateDatabase(serverAddress(host, port, path), administrator, adminPassword);
    setConnectionTarget(m_connection, host, port, path, administrator, adminPassword);
    m_connection.Open();
}

ScratchDatabase::~ScratchDatabase()
{
    if (m_dropped)
        return;
    try {
        drop();
    } catch (const DbError &) {
        // Already reporting another failure; the file stays for the user to see.
    }
}

void ScratchDatabase::drop()
{
    // This is set before the server is asked, so a drop that fails is not tried again by the
    // destructor.
    m_dropped = true;
    m_connection.DropDatabase();
}
