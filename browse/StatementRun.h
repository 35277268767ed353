#pragma once

#include "browse/ResultStore.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ConnectionClaim;
class TSQLConnection;
class TTransaction;

// One statement of the SQL console, run in a thread of its own on the
// session's connection, so the window goes on handling its events however
// long the server works. While it runs the connection belongs to it: any
// other screen's use is refused at once (ConnectionClaim). A query's
// rows are read in the same thread and handed over in batches.
//
// The signals are delivered in the thread the object lives in.
class StatementRun : public QObject {
    Q_OBJECT
public:
    enum class Kind {
        Query,           // rows to read
        Command,         // anything else; the rows it changed are counted
        StartTransaction, // a typed SET TRANSACTION
        Commit,
        CommitRetain,
        Rollback,
        RollbackRetain,
    };

    struct Outcome {
        bool failed = false;
        bool stopped = false;        // ended by stop(): on the server, or between two reads
        bool connectionLost = false;
        QString error;               // the server's text when failed
        qint64 rowsRead = 0;         // a query
        qint64 rowsAffected = 0;     // a command
        std::chrono::milliseconds elapsed{0};
    };

    explicit StatementRun(QObject *parent = nullptr);
    // Stops what runs and waits for it.
    ~StatementRun() override;

    // Starts the statement. For the transaction kinds, transaction is the
    // typed transaction to start (it must be null) or to end (it is freed and
    // set to null, except by a RETAIN); the pointer must stay valid until
    // the run has finished.
    void start(TSQLConnection &connection, const QString &sql, Kind kind,
               std::unique_ptr<TTransaction> *transaction = nullptr);
    // Cancels the statement on the server; what it did is undone. Rows read
    // before stay readable through takeRows().
    void stop();
    // Stops and waits until the run has ended.
    void stopAndWait();
    bool running() const { return m_thread.joinable(); }
    std::chrono::milliseconds elapsed() const;

    // The field names of a query's result, once columnsKnown was sent.
    std::vector<std::string> columnNames() const;
    // The rows read since the last call.
    std::vector<ResultStore::Batch> takeRows();
    // What happened, once finished was sent.
    const Outcome &outcome() const { return m_outcome; }

signals:
    void columnsKnown();
    void rowsReady();
    void finished();

private:
    void work(const QString &sql, Kind kind, std::unique_ptr<TTransaction> *transaction, quint64 id);
    qint64 readRows(class TSQLQuery &query, quint64 id);
    // Sends a signal in this object's thread, unless the run has ended meanwhile.
    void post(quint64 id, void (StatementRun::*signal)());
    // In this object's thread, once the worker has ended.
    void finish();

    TSQLConnection *m_connection = nullptr;
    std::unique_ptr<ConnectionClaim> m_claim; // from start until finish
    std::thread m_thread;
    std::atomic<bool> m_stopRequested{false};
    std::chrono::steady_clock::time_point m_started;
    quint64 m_runId = 0; // this object's thread only
    mutable std::mutex m_mutex;
    std::vector<std::string> m_names;
    std::vector<ResultStore::Batch> m_pending;
    bool m_signalled = false; // rowsReady sent and not yet answered by takeRows
    Outcome m_outcome;
};
