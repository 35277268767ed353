#pragma once

#include "session/ParamList.h"

#include <ibase.h>

#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class TTransaction;
class TSQLQuery;

// The database connection. Its parameters name the server and database:
// "hostname", "database", "user_name", "Password", "Port", "readonlydb".
// Host name "embedded" opens the database file in this process with
// Firebird's embedded engine; any other host is reached as host/port:database
// (host:database when the port is empty). The character set is UTF8.
class TSQLConnection {
public:
    TSQLConnection() = default;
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

    // While one thread runs a long statement on the attachment (the SQL
    // console's worker), the connection belongs to it: any other use is
    // refused at once with a DbError naming the owner, instead of waiting
    // behind it. claim() is called before the owner starts, adopt() by the
    // owner's thread before its first use, release() once it has ended.
    void claim(const QString &owner);
    void adopt();
    void release();
    bool busy() const { return m_busy.load(); }
    // Throws when the connection belongs to another thread's statement.
    void checkFree() const;

    // From any thread: stops what runs on the attachment now; the statement
    // fails with "operation was cancelled". clearCancel() takes back a
    // cancel that found nothing running, so it does not stop the next one.
    void cancelOperation();
    void clearCancel();
    // From any thread: cancels what runs on every open connection of the
    // process (the program is being ended by a signal).
    static void cancelAll();

    // User tables and views, without system tables unless asked, ordered by name.
    QStringList GetTableNames(bool systemTables = false);
    // Runs one statement; a closed connection is opened first.
    void ExecuteDirect(const QString &sql);

    // Begins the transaction that later statements run in until it is
    // committed (CommitFreeAndNil) or rolled back (RollbackFreeAndNil).
    TTransaction *BeginTransaction();
    // The same, with the options of a typed SET TRANSACTION statement.
    TTransaction *BeginTransaction(const QString &setTransactionStatement);
    void CommitFreeAndNil(TTransaction *&transaction);
    void RollbackFreeAndNil(TTransaction *&transaction);
    TTransaction *activeTransaction() const { return m_transaction; }

    // The address the client library is given, from the parameters.
    QString serverAddress() const;
    static QString serverAddress(const QString &host, const QString &port, const QString &database);

    // Creates a database file (at a server address or a local path) and leaves it closed.
    static void CreateDatabase(const QString &address, const QString &user, const QString &password);
    // Deletes the database this connection has open, file and all, and leaves
    // the connection closed. Throws DbError when it cannot (another attachment).
    void DropDatabase();

    isc_db_handle *handle() { return &m_handle; }
    // Open queries register, so closing the connection ends them first.
    void attach(TSQLQuery *query);
    void detach(TSQLQuery *query);

private:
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

    isc_db_handle m_handle = 0;
    bool m_reopenWhenNeeded = false;
    std::atomic<bool> m_busy{false};
    std::atomic<std::thread::id> m_owner{};
    QString m_ownerName;
    std::atomic<bool> m_cancelRequested{false};
    TTransaction *m_transaction = nullptr;
    std::vector<TSQLQuery *> m_openQueries;
};
