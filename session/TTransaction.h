#pragma once

#include "session/FbHandle.h"

#include <QString>

class TSQLConnection;

// A transaction on a connection. While one is begun with
// TSQLConnection::BeginTransaction, statements of that connection run in it;
// otherwise each statement runs in a transaction of its own that is committed
// when it succeeds and rolled back when it fails. Destroyed unended, it is
// rolled back.
class TTransaction {
public:
    explicit TTransaction(TSQLConnection &connection);
    // A transaction started by a typed SET TRANSACTION statement, with the
    // options it names (isolation, wait, read only...).
    TTransaction(TSQLConnection &connection, const QString &setTransactionStatement);
    ~TTransaction();
    TTransaction(const TTransaction &) = delete;
    TTransaction &operator=(const TTransaction &) = delete;

    // A failed commit (Firebird reports some DDL errors only then) rolls the
    // transaction back before it throws, so nothing is left half done. A
    // transaction already rolled back (its connection was lost) cannot commit.
    void commit();
    void rollback();
    // COMMIT RETAIN and ROLLBACK RETAIN: the work is ended, the transaction
    // goes on with the same context.
    void commitRetaining();
    void rollbackRetaining();
    bool active() const { return m_handle != 0; }
    FbHandle *handle() { return &m_handle; }

private:
    friend class TSQLConnection;

    TSQLConnection &m_connection;
    FbHandle m_handle = 0;
    // The connection whose statements run in this transaction, while they do.
    TSQLConnection *m_activeOn = nullptr;
};
