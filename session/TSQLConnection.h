#pragma once

#include "session/FbHandle.h"
#include "session/ParamList.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class ConnectionClaim;
class TTransaction;
class TSQLQuery;

// The data layer and its threads
// ==============================
// A connection, its transactions and its queries are used by one thread at
// a time; any thread may cancel. These threads touch the data layer:
//  - the UI thread: every screen, on the session's shared connection;
//  - the SQL console's worker (browse/StatementRun): one run at a time on the
//    shared connection, which the console holds through a ConnectionClaim
//    from the moment the run starts until it has ended. While it is held,
//    any use from another thread is refused at once with a DbError naming
//    the holder (checkFree), instead of racing the worker;
//  - the background data checks (session/BackgroundQuery): one thread per
//    run, on an attachment of its own made from the shared connection's
//    parameters; the UI thread only cancels it;
//  - a deadline's watchdog (session/QueryDeadline): a thread that only
//    cancels the attachment of the thread that waits for the query;
//  - the termination-signal watcher (app/TerminationSignals): only cancels,
//    every open connection at once (cancelAll).
//
// From any thread: cancelOperation(), cancelAll(), busy() and checkFree().
// Everything else belongs to the thread that uses the connection.
// cancelOperation() is the one way to stop what runs on an attachment; every
// thread above cancels through it. The cancel stays pending on the
// attachment until clearCancel() takes it back, which the using thread does
// once the cancelled operation has ended (closing the attachment does it too).
//
// Ownership: the connection owns its attachment, and the queries it lists
// only until it closes them. Whoever begins a transaction owns it
// (std::unique_ptr; the session's is SessionTransaction) and ends it with
// CommitFreeAndNil or RollbackFreeAndNil; the connection knows the one it
// runs its statements in (activeTransaction), rolls it back when the
// attachment goes, and forgets it when its owner destroys it unended. A
// query owns the transaction it starts for itself.

// The database connection. Its parameters name the server and database:
// "hostname", "database", "user_name", "Password", "Port", "readonlydb".
// Host name "embedded" opens the database file in this process with
// Firebird's embedded engine; any other host is reached at the address
// that ServerAddress.h composes. The character set is UTF8.
// "RoleName", when given, is the role to connect with; like "user_name" it
// is read as the server reads a name: upper-cased unless in double quotes.
class TSQLConnection {
public:
    TSQLConnection() = default;
    // Closes the attachment; the active transaction is rolled back.
    ~TSQLConnection();
    TSQLConnection(const TSQLConnection &) = delete;
    TSQLConnection &operator=(const TSQLConnection &) = delete;

    QString DriverName = QStringLiteral("Firebird");
    QString ConnectionName;
    bool LoginPrompt = false;
    ParamList Params;

    void Open();
    // Closes the connection; it stays closed until someone opens it.
    void Close();
    bool Connected() const { return m_handle != 0; }
    // Closed because its attachment was found gone (the server restarted,
    // the attachment was killed, the network or the engine went away), not
    // by the user's choice: the next use opens it again with its own parameters.
    void dropLost();
    // Closed by the program between two uses (a viewer that reads and lets
    // go), to be opened again by the next use as a lost one is.
    void closeUntilNeeded();
    bool reopensWhenNeeded() const { return m_reopenWhenNeeded; }
    // Opens a connection closed by dropLost or closeUntilNeeded again; true
    // when the connection is open now. A failure to reopen is thrown on.
    bool reopenIfNeeded();

    // A transaction of the caller's own. This is the first round trip of
    // every statement, so an attachment found lost here has run nothing of
    // it yet: the connection is opened again once and the transaction begun
    // on the new attachment.
    std::unique_ptr<TTransaction> startTransaction();

    // Held by a ConnectionClaim (the console's run).
    bool busy() const { return m_busy.load(); }
    // Throws DbError when a claim of another thread holds the connection.
    void checkFree() const;

    // From any thread: stops what runs on the attachment now; the statement
    // fails with "operation was cancelled" (DbError::cancelled). Nothing
    // happens to a closed connection.
    void cancelOperation();
    // By the using thread, once a cancelled operation has ended: takes back
    // a cancel that found nothing running, so it does not stop the next one.
    void clearCancel();
    // From any thread: cancelOperation() on every open connection of the
    // process (the program is being ended by a signal).
    static void cancelAll();

    // User tables and views, without system tables unless asked, ordered by name.
    QStringList GetTableNames(bool systemTables = false);
    // Runs one statement; a closed connection is opened first.
    void ExecuteDirect(const QString &sql);

    // Begins the transaction that later statements run in until it is
    // committed (CommitFreeAndNil) or rolled back (RollbackFreeAndNil).
    // The caller owns it; destroyed unended, it is rolled back.
    std::unique_ptr<TTransaction> BeginTransaction();
    // The same, with the options of a typed SET TRANSACTION statement.
    std::unique_ptr<TTransaction> BeginTransaction(const QString &setTransactionStatement);
    // Ends the transaction, frees it and leaves the pointer empty; an empty
    // one is left as it is. A failed commit is rolled back, then thrown.
    void CommitFreeAndNil(std::unique_ptr<TTransaction> &transaction);
    void RollbackFreeAndNil(std::unique_ptr<TTransaction> &transaction);
    TTransaction *activeTransaction() const { return m_transaction; }

    // The address the client library is given, from the parameters.
    QString serverAddress() const;

    // Creates a database file (at a server address or a local path) and leaves it closed.
    static void CreateDatabase(const QString &address, const QString &user, const QString &password);
    // Deletes the database this connection has open, file and all, and leaves
    // the connection closed. Throws DbError when it cannot (another attachment).
    void DropDatabase();

    FbHandle *handle() { return &m_handle; }
    // Open queries register, so closing the connection ends them first.
    void attach(TSQLQuery *query);
    void detach(TSQLQuery *query);

private:
    friend class ConnectionClaim;
    friend class TTransaction;

    // A ConnectionClaim's: claim() before the holder starts, adopt() by the
    // holder's thread before its first use, release() once it has ended.
    void claim(const QString &owner);
    void adopt();
    void release();
    // Makes the transaction (or none) the one statements run in.
    void setActive(TTransaction *transaction);
    // A transaction destroyed while it was the active one.
    void forget(const TTransaction *transaction);
    // The cancel itself, with the list of open connections locked.
    void cancelListed();

    // Queries open in a transaction end with it.
    void closeQueriesIn(const TTransaction *transaction);
    // Ends the queries and the transaction of the attachment, before it goes.
    void endWork();
    void closeAttachment();
    // Starts a transaction (with the options of a SET TRANSACTION statement,
    // when given), opening a lost attachment again once, as startTransaction says.
    template <typename... Options> std::unique_ptr<TTransaction> startTransactionWith(Options... options);
    void registerOpen();
    void unregisterOpen();

    FbHandle m_handle = 0;
    bool m_reopenWhenNeeded = false;
    std::atomic<bool> m_busy{false};
    std::atomic<std::thread::id> m_owner{};
    QString m_ownerName;
    std::atomic<bool> m_cancelRequested{false};
    TTransaction *m_transaction = nullptr;
    std::vector<TSQLQuery *> m_openQueries;
};
