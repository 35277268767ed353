#pragma once

#include <QStringList>

class TSQLConnection;

// Runs the statements in order in one transaction of the connection and
// commits: all of them take effect, or, when one fails (or the commit does),
// none, and the failure is thrown on. Refused while the connection has a
// transaction of its own going, which the statements would otherwise join.
void runInOneTransaction(TSQLConnection &connection, const QStringList &statements);
