/*
 * Runs one query per start() on its own thread with its own connection, and hands the first row or
 * the error back to the owning thread through a queued signal. Each run is a shared Run record.
 * m_current names the one run whose result may still be delivered, so after cancel() or a new
 * start() the older results are dropped in delivered(). Finished threads are joined on the next
 * start, and the rest are joined in the destructor.
 */
#include "session/BackgroundQuery.h"

#include "session/DbError.h"
#include "session/QueryDeadline.h"
#include "session/TSQLConnection.h"

#include <QScopeGuard>

#include <atomic>
#include <mutex>
#include <thread>

struct BackgroundQuery::Run {
    quint64 id = 0;
    std::mutex mutex;
    TSQLConnection *connection = nullptr; // set while its query may run
    bool cancelled = false;
    // Written by the worker thread and read by joinEnded() on the owning thread, hence atomic.
    std::atomic<bool> ended{false};
    std::thread thread;

    void cancel()
    {
        const std::lock_guard lock(mutex);
        cancelled = true;
        // This happens under the mutex, so the connection cannot be hidden and destroyed between
        // the check and the cancel.
        if (connection)
            connection->cancelOperation();
    }

    // The connection that cancel() stops, for as long as it lives.
    void show(TSQLConnection *shown)
    {
        const std::lock_guard lock(mutex);
        connection = shown;
    }

    void throwIfCancelled()
    {
        const std::lock_guard lock(mutex);
        if (cancelled)
            throw DbError(QStringLiteral("cancelled"));
    }
};

BackgroundQuery::BackgroundQuery(QObject *parent) : QObject(parent)
{
    // Queued, so delivered() runs on this object's thread, not on the worker's.
    connect(this, &BackgroundQuery::ranOut, this, &BackgroundQuery::delivered, Qt::QueuedConnection);
}

BackgroundQuery::~BackgroundQuery()
{
    cancel();
    for (const auto &run : m_runs) {
        if (run->thread.joinable())
            run->thread.join();
    }
}

void BackgroundQuery::start(const ParamList &params, const QString &sql)
{
    // The previous run is cancelled, not waited for; its result is then ignored by id.
    cancel();
    joinEnded();
    auto run = std::make_shared<Run>();
    run->id = ++m_lastId;
    m_current = run;
    m_runs.push_back(run);
    Run *raw = run.get();
    const quint64 id = run->id;
    // The lambda holds a raw Run pointer; the shared copy pushed into m_runs keeps the Run alive
    // until its thread is joined.
    run->thread = std::thread([this, raw, id, params, sql] {
        QStringList row;
        QString error;
        try {
            TSQLConnection connection;
            connection.Params = params;
            // Hidden again before the connection goes, on every way out.
            raw->show(&connection);
            const auto hide = qScopeGuard([raw] { raw->show(nullptr); });
            raw->throwIfCancelled();
            connection.Open(); // a cancel meanwhile finds nothing to stop: looked at next
            raw->throwIfCancelled();
            row = readFirstRow(connection, sql);
            connection.Close();
        } catch (const std::exception &failure) {
            const auto *dbError = dynamic_cast<const DbError *>(&failure);
            error = dbError ? dbError->text() : QString::fromUtf8(failure.what());
        }
        // The object outlives every run: its destructor joins them.
        emit ranOut(id, row, error, QPrivateSignal());
        raw->ended = true;
    });
}

void BackgroundQuery::cancel()
{
    if (m_current)
        m_current->cancel();
    m_current.reset();
}

void BackgroundQuery::delivered(quint64 id, const QStringList &row, const QString &error)
{
    if (!m_current || m_current->id != id)
        return; // cancelled or replaced meanwhile
    m_current.reset();
    emit finished(row, error);
}

void BackgroundQuery::joinEnded()
{
    for (auto it = m_runs.begin(); it != m_runs.end();) {
        if ((*it)->ended && (*it)->thread.joinable()) {
            (*it)->thread.join();
            it = m_runs.erase(it);
        } else {
            ++it;
        }
    }
}
