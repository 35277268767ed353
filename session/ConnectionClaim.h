#pragma once

#include <QString>

class TSQLConnection;

// A hold on a connection for work that runs in a thread of its own (the SQL
// console's statement): while it lives, every use of the connection from
// another thread is refused at once with a DbError naming the holder.
// Made in the thread that starts the work, it throws DbError when another
// claim holds the connection; the working thread calls adopt() before its
// first use; destroying it lets the connection go, in whichever thread.
class ConnectionClaim {
public:
    ConnectionClaim(TSQLConnection &connection, const QString &holder);
    ~ConnectionClaim();
    ConnectionClaim(const ConnectionClaim &) = delete;
    ConnectionClaim &operator=(const ConnectionClaim &) = delete;

    // By the working thread: the connection is its own from now on.
    void adopt();
    TSQLConnection &connection() const { return m_connection; }

private:
    TSQLConnection &m_connection;
};
