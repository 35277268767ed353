#pragma once

#include "browse/ConsoleJournal.h"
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

// What the SQL console runs, in a thread of its own on the session's
// connection, so the window goes on handling its events however long the
// server works: one statement, or a script's statements one after another.
// While it runs the connection belongs to it: any other screen's use is
// refused at once (ConnectionClaim). A query's rows are read in the
// same thread and handed over in batches. What commits is journaled
// (ConsoleJournal): a statement once its transaction has committed.
//
// The signals are delivered in the thread the object lives in.
class StatementRun : public QObject {
    Q_OBJECT
public:
    enum class Kind {
        Query,            // rows to read
        Command,          // anything else; the rows it changed are counted
        StartTransaction, // a typed SET TRANSACTION
        Commit,
        CommitRetain,
        Rollback,
        RollbackRetain,
        Plan,             // the statement prepared for its plan, not run
    };

    // One statement of a script.
    struct Step {
        Kind kind = Kind::Command;
        QString sql;
        int line = 0;           // where it begins in the script, from 1
        bool ddlAtOnce = false; // DDL commits on its own at once (isql's AUTODDL)
        bool showRows = false;  // a query whose rows are handed over; other queries' rows are read and dropped
    };

    // What became of a script statement's work.
    enum class Fate : unsigned char {
        NotRun,
        Failed,     // failed, or stopped while it ran
        Committed,
        RolledBack,
        LeftOpen,   // in the transaction that was open before the script and still is
    };

    struct Outcome {
        bool failed = false;
        bool stopped = false;        // ended by stop(): on the server, or between two reads or statements
        bool connectionLost = false;
        QString error;               // the server's text when failed
        qint64 rowsRead = 0;         // a query (a script: the query whose rows were handed over)
        qint64 rowsAffected = 0;     // a command
        bool committedAtOnce = false; // a command that ran as DDL on its own (Step::ddlAtOnce)
        QString plan;                // Kind::Plan
        std::chrono::milliseconds elapsed{0};
        // A script's:
        int failedStep = -1;         // the step that failed or was stopped (its fate says whether it ran); -1 when none
        bool endFailed = false;      // every step ran, and committing their work at the end failed
        std::vector<Fate> fates;     // one per step
        QString journalFailure;      // why what was committed could not be journaled; empty when it was
    };

    explicit StatementRun(QObject *parent = nullptr);
    // Stops what runs and waits for it.
    ~StatementRun() override;

    // Where the statements that committed are kept; none: nowhere. Set
    // while nothing runs.
    void setJournal(const ChangeJournal *journal) { m_journal.setJournal(journal); }

    // Starts the statement. For the transaction kinds, transaction is the
    // typed transaction to start (it must be null) or to end (it is freed and
    // set to null, except by a RETAIN); the pointer must stay valid until
    // the run has finished. Without a typed transaction each statement
    // commits on its own.
    void start(TSQLConnection &connection, const QString &sql, Kind kind, std::unique_ptr<TTransaction> *transaction = nullptr);
    // Runs a script's steps in turn, as isql does: statements run in the
    // open transaction, or in one begun for them, which ends with COMMIT or
    // ROLLBACK and, at the end of the script, is committed. The first
    // failure or a stop ends the run there: what the script's own
    // transaction holds is rolled back, while a transaction that was open
    // before the script stays open for the user to end.
    void startScript(TSQLConnection &connection, std::vector<Step> steps, std::unique_ptr<TTransaction> *transaction);
    // Cancels the statement on the server; what it did is undone. Rows read
    // before stay readable through takeRows().
    void stop();
    // Stops and waits until the run has ended.
    void stopAndWait();
    bool running() const { return m_thread.joinable(); }
    std::chrono::milliseconds elapsed() const;
    // The script step that runs now, from 0; -1 before the first.
    int currentStep() const { return m_step.load(); }
    // The steps of the run (a single statement is one).
    const std::vector<Step> &steps() const { return m_steps; }

    // The field names of a query's result, once columnsKnown was sent.
    std::vector<std::string> columnNames() const;
    // The rows read since the last call.
    std::vector<ResultStore::Batch> takeRows();
    // What happened, once finished was sent.
    const Outcome &outcome() const { return m_outcome; }

    // What the worker hands over to this object's thread.
    enum class Handover { ColumnsKnown, RowsReady, Ended };

signals:
    void columnsKnown();
    void rowsReady();
    void finished();
    // From the worker, queued to this object's thread. Its arguments are of
    // Qt's own types (what: a Handover), which Qt copies in its own code, so
    // nothing of the worker's making crosses the threads.
    void handedOver(quint64 id, int what, QPrivateSignal);

private:
    void launch(TSQLConnection &connection, std::unique_ptr<TTransaction> *transaction, bool script);
    void work(std::unique_ptr<TTransaction> *transaction, bool script, quint64 id);
    // Runs one statement; throws DbError on failure.
    void runStep(const Step &step, std::unique_ptr<TTransaction> *transaction, Outcome &outcome, quint64 id);
    void runScript(std::unique_ptr<TTransaction> *transaction, Outcome &outcome, quint64 id);
    qint64 readRows(class TSQLQuery &query, quint64 id);
    // Reads every row and keeps none (a script's query before its last).
    qint64 dropRows(class TSQLQuery &query);
    // In this object's thread: sends what the worker handed over, unless the
    // run has ended meanwhile.
    void receive(quint64 id, int what);
    // In this object's thread, once the worker has ended.
    void finish();

    TSQLConnection *m_connection = nullptr;
    std::unique_ptr<ConnectionClaim> m_claim; // from start until finish
    std::vector<Step> m_steps;
    std::thread m_thread;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<int> m_step{-1};
    std::chrono::steady_clock::time_point m_started;
    quint64 m_runId = 0; // this object's thread only
    mutable std::mutex m_mutex;
    std::vector<std::string> m_names;
    std::vector<ResultStore::Batch> m_pending;
    bool m_signalled = false; // rowsReady sent and not yet answered by takeRows
    Outcome m_outcome;
    ConsoleJournal m_journal; // the worker's while a run lasts
};
