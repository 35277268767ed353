#include "session/TransactionRun.h"

#include "session/TSQLConnection.h"

void runInOneTransaction(TSQLConnection &connection, const QStringList &statements)
{
    TTransaction *transaction = connection.BeginTransaction();
    try {
        for (const QString &sql : statements)
            connection.ExecuteDirect(sql);
    } catch (...) {
        connection.RollbackFreeAndNil(transaction);
        throw;
    }
    connection.CommitFreeAndNil(transaction); // a failed commit is rolled back before it throws
}
