/*
 * Runs a Firebird transaction on a TSQLConnection through the isc_* client calls, keeping its
 * handle in m_handle. A handle of 0 means no transaction: rollback and rollbackRetaining then do
 * nothing, while commit and commitRetaining throw, because the work was lost with its connection.
 * The destructor detaches the transaction from the connection it is active on and then rolls back
 * whatever is still open.
 */
#include "session/TTransaction.h"

#include "session/DbError.h"
#include "session/FbClient.h"
#include "session/TSQLConnection.h"

namespace {

DbError lostWithItsConnection()
{
    return DbError(QStringLiteral("The transaction ended when its connection was lost: nothing of it was committed"));
}

}

TTransaction::TTransaction(TSQLConnection &connection) : m_connection(connection)
{
    // Transaction parameters in the order the client expects, version first: read-write, read
    // committed with record versions, and no waiting on locked records.
    static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                               isc_tpb_rec_version, isc_tpb_nowait};
    ISC_STATUS_ARRAY status;
    isc_start_transaction(status, &m_handle, 1, m_connection.handle(), short(sizeof tpb), tpb);
    fbclient::check(status);
}

TTransaction::TTransaction(TSQLConnection &connection, const QString &setTransactionStatement)
    : m_connection(connection)
{
    // Executed without a transaction, the statement starts one and hands back its handle.
    const QByteArray text = setTransactionStatement.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_dsql_execute_immediate(status, m_connection.handle(), &m_handle, 0, text.constData(), 3, nullptr);
    // A failed statement leaves no handle behind, so active() is false and the destructor's
    // rollback has nothing to end.
    if (status[0] == 1 && status[1])
        m_handle = 0;
    fbclient::check(status);
}

TTransaction::~TTransaction()
{
    // The connection stops running its statements in this transaction before the transaction is
    // rolled back and destroyed.
    if (m_activeOn)
        m_activeOn->forget(this);
    rollback();
}

void TTransaction::commit()
{
    if (!m_handle)
        throw lostWithItsConnection();
    ISC_STATUS_ARRAY status;
    if (isc_commit_transaction(status, &m_handle)) {
        // The error is taken from the commit's status before the rollback, which runs with its own
        // status array and ends the still open handle.
        const DbError error(fbclient::statusText(status), isc_sqlcode(status), long(status[1]));
        rollback();
        throw error;
    }
}

void TTransaction::rollback()
{
    if (!m_handle)
        return;
    ISC_STATUS_ARRAY status;
    if (isc_rollback_transaction(status, &m_handle))
        m_handle = 0; // the attachment is gone; the handle is of no use any more
}

void TTransaction::commitRetaining()
{
    if (!m_handle)
        throw lostWithItsConnection();
    ISC_STATUS_ARRAY status;
    isc_commit_retaining(status, &m_handle);
    fbclient::check(status);
}

void TTransaction::rollbackRetaining()
{
    if (!m_handle)
        return;
    ISC_STATUS_ARRAY status;
    isc_rollback_retaining(status, &m_handle);
    fbclient::check(status);
}
