#pragma once

#include "session/DbError.h"

#include <QString>
#include <optional>

class TSQLConnection;

// Names a database on a server and the user who opens it on the connection's parameters.
void setConnectionTarget(TSQLConnection &connection, const QString &host, const QString &port, const QString &path,
                         const QString &user, const QString &password);

// Why no file can be made at the path (a missing or unwritable folder); empty
// when one can. The file is made and removed again.
QString fileCreationError(const QString &path);

// Whether a database on a server opens for a user: nothing when it did (it
// is closed again at once), otherwise the server's reason. The attachment has
// the connect timeout every attachment has.
std::optional<DbError> databaseOpenError(const QString &host, const QString &port, const QString &path, const QString &user,
                          const QString &password);
