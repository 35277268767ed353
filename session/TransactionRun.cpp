/*
 * Runs a list of statements inside one begun transaction, rolling it back and rethrowing on any
 * failure, or committing when every statement has run.
 */
#include "session/TransactionRun.h"

#include "session/TSQLConnection.h"
#include "session/TTransaction.h"

void runInOneTransaction(TSQLConnection &connection, const QStringList &statements,
                         const std::function<void(const QString &)> &execute)
{
    auto transaction = connection.BeginTransaction();
    try {
        for (const QString &sql : statements) {
            if (execute)
                execute(sql);
            else
                connection.ExecuteDirect(sql);
        }
    } catch (...) {
        connection.RollbackFreeAndNil(transaction);
        // Whatever was caught is passed on, not only DbError.
        throw;
    }
    connection.CommitFreeAndNil(transaction); // a failed commit is rolled back before it throws
}
