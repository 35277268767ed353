#pragma once

#include <QString>

// Where the client library finds a database. Host "embedded" (any letter
// case) names the engine in this process: the address is the database path
// alone. Any other host is a server: see remoteDatabaseAddress.
QString serverAddress(const QString &host, const QString &port, const QString &database);

// A database on a server: host/port:path, or host:path (the server's default
// port) when the port is empty or blank. Blanks around the port are dropped:
// a port typed with a blank still names that port.
QString remoteDatabaseAddress(const QString &host, const QString &port, const QString &path);
