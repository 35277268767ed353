#pragma once

#include <QStringList>
#include <functional>

class TSQLConnection;

// Runs the statements in order in one transaction of the connection and
// commits: all of them take effect, or, when one fails (or the commit does),
// none, and the failure is thrown on. Each statement goes through execute
// when one is given (which runs it on the connection and throws when it
// fails), else straight to the connection.
void runInOneTransaction(TSQLConnection &connection, const QStringList &statements,
                         const std::function<void(const QString &)> &execute = {});
