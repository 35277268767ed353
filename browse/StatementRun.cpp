#include "browse/StatementRun.h"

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

StatementRun::StatementRun(QObject *parent) : QObject(parent) {}

StatementRun::~StatementRun()
{
    stopAndWait();
}

void StatementRun::start(TSQLConnection &connection, const QString &sql, Kind kind,
                         std::unique_ptr<TTransaction> *transaction)
{
    stopAndWait();
    m_claim = std::make_unique<ConnectionClaim>(connection, QStringLiteral("The SQL console"));
    m_connection = &connection;
    m_stopRequested = false;
    m_outcome = {};
    {
        const std::lock_guard lock(m_mutex);
        m_names.clear();
        m_pending.clear();
        m_signalled = false;
    }
    m_started = Clock::now();
    const quint64 id = ++m_runId;
    m_thread = std::thread([this, sql, kind, transaction, id] { work(sql, kind, transaction, id); });
}

void StatementRun::stop()
{
    if (!running() || m_stopRequested.exchange(true))
        return;
    m_connection->cancelOperation();
}

void StatementRun::stopAndWait()
{
    if (!running())
        return;
    stop();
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
    m_signalled = false;
    return std::move(m_pending);
}

void StatementRun::post(quint64 id, void (StatementRun::*signal)())
{
    QMetaObject::invokeMethod(
        this,
        [this, id, signal] {
            if (id == m_runId)
                emit(this->*signal)();
        },
        Qt::QueuedConnection);
}

void StatementRun::work(const QString &sql, Kind kind, std::unique_ptr<TTransaction> *transaction, quint64 id)
{
    m_claim->adopt();
    Outcome outcome;
    try {
        switch (kind) {
        case Kind::Query: {
            TSQLQuery query(m_connection);
            query.SQL = sql;
            query.Open(); // the server's own work happens here, before the first row
            outcome.rowsRead = readRows(query, id);
            query.Close();
            break;
        }
        case Kind::Command: {
            TSQLQuery query(m_connection);
            query.SQL = sql;
            query.ExecSQL();
            outcome.rowsAffected = query.RowsAffected();
            break;
        }
        case Kind::StartTransaction:
            *transaction = m_connection->BeginTransaction(sql);
            break;
        case Kind::Commit:
            m_connection->CommitFreeAndNil(*transaction);
            break;
        case Kind::CommitRetain:
            (*transaction)->commitRetaining();
            break;
        case Kind::Rollback:
            m_connection->RollbackFreeAndNil(*transaction);
            break;
        case Kind::RollbackRetain:
            (*transaction)->rollbackRetaining();
            break;
        }
    } catch (const DbError &error) {
        outcome.failed = true;
        outcome.error = error.text();
        outcome.stopped = error.cancelled();
        outcome.connectionLost = error.connectionLost();
    } catch (const std::exception &error) {
        outcome.failed = true;
        outcome.error = QString::fromUtf8(error.what());
    }
    if (m_stopRequested && !outcome.failed && kind == Kind::Query)
        outcome.stopped = true; // stopped between two reads
    // A stop that came as the statement ended would stop the next one.
    m_connection->clearCancel();
    outcome.elapsed = elapsed();
    m_outcome = outcome;
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            if (id != m_runId)
                return;
            if (m_thread.joinable())
                m_thread.join();
            finish();
        },
        Qt::QueuedConnection);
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
    post(id, &StatementRun::columnsKnown);
    qint64 total = 0;
    auto handOver = [&] {
        total += store.rowCount();
        ResultStore::Batch batch = store.takeRows();
        if (batch.empty())
            return;
        const std::lock_guard lock(m_mutex);
        m_pending.push_back(std::move(batch));
        if (!m_signalled) {
            m_signalled = true;
            post(id, &StatementRun::rowsReady);
        }
    };
    auto handed = Clock::now();
    bool first = true;
    try {
        while (!m_stopRequested) {
            const bool more = loader.step(readStep);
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
    handOver();
    return total;
}

void StatementRun::finish()
{
    ++m_runId; // whatever of this run is still queued is of no account now
    m_claim.reset();
    emit finished();
}
