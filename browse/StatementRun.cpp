/*
 * Runs console SQL on a worker std::thread, while the object's own thread hears of progress
 * through the queued handedOver signal. start and startScript both end any earlier run, fill
 * m_steps and call launch, which claims the connection, resets the shared state and starts work.
 * work runs one step or the script, stores the Outcome and hands over Ended; receive then joins
 * the thread, and finish drops the claim and emits finished. Rows go from readRows into m_pending
 * under m_mutex and are collected by takeRows, and every handover carries the run's id so that any
 * still queued from an ended run are dropped.
 */
#include "browse/StatementRun.h"

#include "browse/ConsoleStatement.h"
#include "browse/ResultLoader.h"
#include "session/ConnectionClaim.h"
#include "session/DbError.h"
#include "session/TSQLConnection.h"
#include "session/TSQLQuery.h"
#include "session/TTransaction.h"

namespace {

using Clock = std::chrono::steady_clock;

// Rows are read in steps this long between looks at a stop request.
constexpr auto readStep = std::chrono::milliseconds(20);
// Rows are handed over at most this often (the first ones at once).
constexpr auto handEvery = std::chrono::milliseconds(50);

}

StatementRun::StatementRun(QObject *parent) : QObject(parent)
{
    // Queued, so receive always runs in this object's thread although handedOver is emitted by the
    // worker.
    connect(this, &StatementRun::handedOver, this, &StatementRun::receive, Qt::QueuedConnection);
}

StatementRun::~StatementRun()
{
    // A std::thread destroyed while still joinable ends the program, and the worker uses this
    // object, so the run must end here first.
    stopAndWait();
}

void StatementRun::start(TSQLConnection &connection, const QString &sql, Kind kind, std::unique_ptr<TTransaction> *transaction)
{
    stopAndWait();
    Step step;
    step.kind = kind;
    step.sql = sql;
    // A single query always hands its rows over to the console.
    step.showRows = true;
    m_steps = {step};
    launch(connection, transaction, false);
}

void StatementRun::startScript(TSQLConnection &connection, std::vector<Step> steps, std::unique_ptr<TTransaction> *transaction)
{
    stopAndWait();
    m_steps = std::move(steps);
    launch(connection, transaction, true);
}

void StatementRun::launch(TSQLConnection &connection, std::unique_ptr<TTransaction> *transaction, bool script)
{
    // Made here in the object's thread and adopted by the worker at the start of work; reset in
    // finish.
    m_claim = std::make_unique<ConnectionClaim>(connection, QStringLiteral("The SQL console"));
    m_connection = &connection;
    m_stopRequested = false;
    m_step = -1;
    m_outcome = {};
    {
        const std::lock_guard lock(m_mutex);
        m_names.clear();
        m_pending.clear();
        // With m_signalled false, the new run's first batch sends rowsReady.
        m_signalled = false;
    }
    m_started = Clock::now();
    // finish increments m_runId, so once this run has ended its id no longer matches and any
    // handover still queued from it is ignored by receive.
    const quint64 id = ++m_runId;
    m_thread = std::thread([this, transaction, script, id] { work(transaction, script, id); });
}

void StatementRun::stop()
{
    // exchange lets only the first call cancel on the server; later calls during the same run
    // return at once.
    if (!running() || m_stopRequested.exchange(true))
        return;
    m_connection->cancelOperation();
}

void StatementRun::stopAndWait()
{
    if (!running())
        return;
    stop();
    // finish runs here directly; the Ended handover still queued then carries an old id, because
    // finish incremented m_runId, so receive ignores it and finished is not sent twice.
    m_thread.join();
    finish();
}

std::chrono::milliseconds StatementRun::elapsed() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_started);
}

std::vector<std::string> StatementRun::columnNames() const
{
    const std::lock_guard lock(m_mutex);
    return m_names;
}

std::vector<ResultStore::Batch> StatementRun::takeRows()
{
    const std::lock_guard lock(m_mutex);
    // takeRows answers a rowsReady: clearing the flag lets the worker's next batch send another
    // one, while batches added before this call join m_pending without a signal.
    m_signalled = false;
    return std::move(m_pending);
}

void StatementRun::receive(quint64 id, int what)
{
    if (id != m_runId)
        return;
    switch (Handover(what)) {
    case Handover::ColumnsKnown:
        emit columnsKnown();
        break;
    case Handover::RowsReady:
        emit rowsReady();
        break;
    case Handover::Ended:
        // The worker emits Ended as its last act, so the join waits at most for it to return.
        if (m_thread.joinable())
            m_thread.join();
        finish();
        break;
    }
}

void StatementRun::work(std::unique_ptr<TTransaction> *transaction, bool script, quint64 id)
{
    m_claim->adopt();
    // Changes held for a transaction that is no longer open were rolled back with it.
    if (!transaction || !*transaction)
        m_journal.rolledBack();
    // Filled locally and copied to m_outcome only just before Ended, so the object's thread reads
    // it after the handover.
    Outcome outcome;
    auto failWith = [&outcome](const DbError &error) {
        outcome.failed = true;
        outcome.error = error.text();
        // A cancelled statement counts as stopped as well as failed.
        outcome.stopped = outcome.stopped || error.cancelled();
        outcome.connectionLost = error.connectionLost();
    };
    try {
        if (script) {
            runScript(transaction, outcome, id);
        } else {
            m_step = 0;
            runStep(m_steps.front(), transaction, outcome, id);
        }
    } catch (const DbError &error) {
        failWith(error);
    } catch (const std::exception &error) {
        outcome.failed = true;
        outcome.error = QString::fromUtf8(error.what());
    }
    // readRows ends quietly on a stop request without throwing, so a single query stopped between
    // two reads is only marked here.
    if (!script && m_stopRequested && !outcome.failed && m_steps.front().kind == Kind::Query)
        outcome.stopped = true; // stopped between two reads
    // A stop that came as the statement ended would stop the next one.
    m_connection->clearCancel();
    if (!transaction || !*transaction || !(*transaction)->active())
        m_journal.rolledBack(); // lost with its connection
    outcome.journalFailure = m_journal.takeFailure();
    outcome.elapsed = elapsed();
    m_outcome = outcome;
    emit handedOver(id, int(Handover::Ended), QPrivateSignal());
}

void StatementRun::runStep(const Step &step, std::unique_ptr<TTransaction> *transaction, Outcome &outcome, quint64 id)
{
    switch (step.kind) {
    case Kind::Query: {
        TSQLQuery query(m_connection);
        query.SQL = step.sql;
        query.Open(); // the server's own work happens here, before the first row
        if (step.showRows)
            outcome.rowsRead = readRows(query, id);
        else
            dropRows(query);
        query.Close();
        break;
    }
    case Kind::Command: {
        TSQLQuery query(m_connection);
        query.SQL = step.sql;
        query.CommitDdlAtOnce = step.ddlAtOnce;
        // Checked before ExecSQL: a statement run with no transaction open has committed on its
        // own by the time it returns.
        const bool inTransaction = m_connection->activeTransaction() != nullptr;
        query.ExecSQL();
        outcome.rowsAffected = query.RowsAffected();
        outcome.committedAtOnce = query.CommittedAtOnce();
        // A statement that may change data is journaled together with whether it is already
        // committed (no open transaction, or DDL committed at once); any other goes to the journal
        // as whatever console::savepointCommand makes of it.
        if (query.MayChange())
            m_journal.ran(*m_connection, step.sql, !inTransaction || query.CommittedAtOnce());
        else
            m_journal.savepoint(console::savepointCommand(step.sql));
        break;
    }
    case Kind::Plan: {
        TSQLQuery query(m_connection);
        query.SQL = step.sql;
        // The statement is prepared for its plan only, never executed.
        outcome.plan = query.Plan();
        break;
    }
    case Kind::StartTransaction:
        *transaction = m_connection->BeginTransaction(step.sql);
        break;
    case Kind::Commit:
        m_connection->CommitFreeAndNil(*transaction);
        m_journal.committed();
        break;
    case Kind::CommitRetain:
        (*transaction)->commitRetaining();
        m_journal.committed();
        break;
    case Kind::Rollback:
        m_connection->RollbackFreeAndNil(*transaction);
        m_journal.rolledBack();
        break;
    case Kind::RollbackRetain:
        (*transaction)->rollbackRetaining();
        m_journal.rolledBack();
        break;
    }
}

void StatementRun::runScript(std::unique_ptr<TTransaction> *transaction, Outcome &outcome, quint64 id)
{
    // Every step stays NotRun unless the loop reaches it.
    outcome.fates.assign(m_steps.size(), Fate::NotRun);
    // The transaction open now is the user's; one the script begins is its own.
    bool ownTransaction = false;
    bool changes = false;              // the script's own transaction holds a change
    std::vector<size_t> inTransaction; // the steps whose work the open transaction holds
    // settle gives one fate to every step the open transaction holds, empties that list and clears
    // changes.
    auto settle = [&](Fate fate) {
        for (size_t step : inTransaction)
            outcome.fates[step] = fate;
        inTransaction.clear();
        changes = false;
    };
    // Only a transaction the script began is ended here; one that was open before the script is
    // left to the user.
    auto endOwn = [&](bool commit) {
        if (!*transaction || !ownTransaction)
            return;
        ownTransaction = false;
        if (!commit) {
            m_connection->RollbackFreeAndNil(*transaction);
            m_journal.rolledBack();
            settle(Fate::RolledBack);
            return;
        }
        // If the commit throws, its steps are marked RolledBack and the error goes on to the
        // caller.
        try {
            m_connection->CommitFreeAndNil(*transaction);
        } catch (...) {
            m_journal.rolledBack();
            settle(Fate::RolledBack); // a failed commit rolls back
            throw;
        }
        m_journal.committed();
        settle(Fate::Committed);
    };

    // Declared outside the loop so the catch below and the failure handling know which step was
    // running.
    size_t i = 0;
    try {
        for (; i < m_steps.size(); ++i) {
            if (m_stopRequested) { // between two statements: this one never ran
                outcome.stopped = outcome.failed = true;
                break;
            }
            m_step = int(i);
            const Step &step = m_steps[i];
            Outcome stepOutcome;
            switch (step.kind) {
            case Kind::Query:
            case Kind::Command:
            case Kind::Plan:
                // For example, "INSERT ...; SELECT ...;" with nothing open begins a transaction at
                // the INSERT that the SELECT then joins; both indices stay in inTransaction until
                // a COMMIT, a ROLLBACK or the end of the script.
                if (!*transaction) {
                    *transaction = m_connection->BeginTransaction();
                    ownTransaction = true;
                }
                runStep(step, transaction, stepOutcome, id);
                // This break leaves only the switch; outcome.failed then ends the loop at the
                // check after it.
                if (step.kind == Kind::Query && m_stopRequested) {
                    outcome.fates[i] = Fate::Failed; // stopped between two reads
                    outcome.stopped = outcome.failed = true;
                    break;
                }
                // rowsRead comes only from a query whose rows are shown, while rowsAffected is the
                // last step's value, 0 after a query or plan.
                if (step.showRows)
                    outcome.rowsRead = stepOutcome.rowsRead;
                outcome.rowsAffected = stepOutcome.rowsAffected;
                // DDL that committed on its own is settled at once and is not tied to the
                // transaction's fate.
                if (stepOutcome.committedAtOnce) {
                    outcome.fates[i] = Fate::Committed;
                    break;
                }
                inTransaction.push_back(i);
                // Only a command counts as a change, so a script transaction that has only read
                // can be committed quietly when a SET TRANSACTION comes.
                changes = changes || step.kind == Kind::Command;
                break;
            case Kind::StartTransaction:
                // For example, a SET TRANSACTION while the user's transaction is open fails; one
                // while the script's own transaction holds an INSERT fails too; one after only
                // SELECTs commits them and begins the new one.
                if (*transaction) {
                    if (!ownTransaction || changes)
                        throw DbError(QStringLiteral("A transaction is already open \u2014 COMMIT or ROLLBACK it first"));
                    endOwn(true); // it has only read
                }
                runStep(step, transaction, stepOutcome, id);
                ownTransaction = true;
                inTransaction.push_back(i);
                break;
            case Kind::Commit:
            case Kind::CommitRetain:
            case Kind::Rollback:
            case Kind::RollbackRetain: {
                const bool commit = step.kind == Kind::Commit || step.kind == Kind::CommitRetain;
                // With no transaction open, COMMIT or ROLLBACK runs nothing but is still given its
                // fate.
                if (*transaction) {
                    runStep(step, transaction, stepOutcome, id);
                    if (!*transaction)
                        ownTransaction = false;
                }
                inTransaction.push_back(i);
                // The COMMIT or ROLLBACK step itself gets the same fate as the steps it ended.
                settle(commit ? Fate::Committed : Fate::RolledBack);
                break;
            }
            }
            if (outcome.failed)
                break;
        }
    } catch (const DbError &error) {
        outcome.failed = true;
        outcome.error = error.text();
        outcome.stopped = error.cancelled();
        outcome.connectionLost = error.connectionLost();
        // i is the step running when the error came, whether from the statement, from
        // BeginTransaction or from the commit that a SET TRANSACTION forced.
        outcome.fates[i] = Fate::Failed;
    }
    // A stop raised as the last step ended must not cancel the ending of its work.
    m_connection->clearCancel();
    if (outcome.failed) {
        outcome.failedStep = int(i);
        // The script's own transaction is rolled back, and its steps are settled as RolledBack.
        endOwn(false);
        // A transaction that was open before stays open, unless its connection was lost.
        settle(*transaction && (*transaction)->active() ? Fate::LeftOpen : Fate::RolledBack);
        return;
    }
    try {
        // The script's own transaction is committed at the end; if this fails, endOwn has already
        // marked its steps RolledBack, and endFailed tells that every step had run.
        endOwn(true);
    } catch (const DbError &error) {
        outcome.failed = true;
        outcome.endFailed = true;
        outcome.error = error.text();
        outcome.connectionLost = error.connectionLost();
        return;
    }
    // Whatever remains belongs to the transaction the user had open before the script, which is
    // still open.
    settle(Fate::LeftOpen);
}

qint64 StatementRun::readRows(TSQLQuery &query, quint64 id)
{
    ResultStore store;
    ResultLoader loader;
    loader.start(query, store);
    {
        const std::lock_guard lock(m_mutex);
        for (int i = 0; i < store.columnCount(); ++i)
            m_names.push_back(store.columnName(i));
    }
    // Sent after the names are stored under the mutex, so columnNames already has them when
    // columnsKnown arrives.
    emit handedOver(id, int(Handover::ColumnsKnown), QPrivateSignal());
    qint64 total = 0;
    // Each call takes every row read since the last one, counting them before takeRows empties the
    // store.
    auto handOver = [&] {
        total += store.rowCount();
        ResultStore::Batch batch = store.takeRows();
        if (batch.empty())
            return;
        const std::lock_guard lock(m_mutex);
        m_pending.push_back(std::move(batch));
        // At most one rowsReady waits at a time; batches added before takeRows is called are
        // carried by it.
        if (!m_signalled) {
            m_signalled = true;
            emit handedOver(id, int(Handover::RowsReady), QPrivateSignal());
        }
    };
    auto handed = Clock::now();
    bool first = true;
    try {
        while (!m_stopRequested) {
            const bool more = loader.step(readStep);
            // The first 20 ms step's rows go at once; after that, steps collect rows until 50 ms
            // have passed since the last handover, and the step that finds no more rows always
            // hands over.
            if (!more || first || Clock::now() - handed >= handEvery) {
                handOver();
                handed = Clock::now();
                first = false;
            }
            if (!more)
                break;
        }
    } catch (...) {
        handOver(); // the rows read before the failure stay
        throw;
    }
    // A stop request ends the loop without a handover, so this passes on what the last step read.
    handOver();
    return total;
}

qint64 StatementRun::dropRows(TSQLQuery &query)
{
    ResultStore store;
    ResultLoader loader;
    loader.start(query, store);
    qint64 total = 0;
    while (!m_stopRequested) {
        const bool more = loader.step(readStep);
        total += store.rowCount();
        store.takeRows();
        if (!more)
            break;
    }
    return total;
}

void StatementRun::finish()
{
    ++m_runId; // whatever of this run is still queued is of no account now
    m_claim.reset();
    // Emitted after the claim is dropped, so the connection is free again when the slots run.
    emit finished();
}
