/*
 * Runs one CSV export at a time on a std::thread and reports its end on this object's own thread.
 * start cancels any earlier run, and the worker then writes through a QSaveFile and emits
 * workerEnded with its run id. workerEndedIn joins the thread and calls end, which sends finished.
 * Run ids only count up, so a queued workerEnded from a run already cancelled or ended finds a
 * newer id and is dropped.
 */
#include "browse/ResultExport.h"

#include "browse/CsvText.h"
#include "browse/ResultStore.h"

#include <QSaveFile>

namespace {

// Text gathered before each write.
constexpr size_t writeEvery = size_t(1) << 20;

}

ResultExport::ResultExport(QObject *parent) : QObject(parent)
{
    // Queued, so workerEndedIn runs in this object's thread even though the worker emits the
    // signal.
    connect(this, &ResultExport::workerEnded, this, &ResultExport::workerEndedIn, Qt::QueuedConnection);
}

ResultExport::~ResultExport()
{
    cancel();
}

void ResultExport::start(const ResultStore &store, const QString &path)
{
    // Waits for any earlier run first, so at most one worker ever touches the members below.
    cancel();
    m_cancel = false;
    m_written = 0;
    m_outcome = {};
    const quint64 id = ++m_runId;
    m_thread = std::thread([this, &store, path, id] { work(store, path, id); });
}

void ResultExport::cancel()
{
    if (!running())
        return;
    m_cancel = true;
    // join waits for the worker to see the flag and return; end then advances the run id, so that
    // run's queued workerEnded is ignored.
    m_thread.join();
    end();
}

void ResultExport::work(const ResultStore &store, const QString &path, quint64 id)
{
    Outcome outcome;
    QSaveFile file(path);
    auto failed = [&] {
        outcome.error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        file.cancelWriting();
    };
    std::string text;
    text.reserve(writeEvery + 4096);
    auto write = [&] {
        const bool ok = file.write(text.data(), qint64(text.size())) == qint64(text.size());
        text.clear();
        return ok;
    };
    if (!file.open(QIODevice::WriteOnly)) {
        failed();
    } else {
        csv::appendHeader(text, store);
        bool ok = true;
        const int64_t rows = store.rowCount();
        // The flag is checked before each row, so a cancel takes effect within one row.
        for (int64_t row = 0; ok && row < rows; ++row) {
            if (m_cancel.load(std::memory_order_relaxed)) {
                outcome.cancelled = true;
                break;
            }
            csv::appendRecord(text, store, row);
            if (text.size() >= writeEvery) {
                ok = write();
                // Progress moves only at each flush of about 1 MiB, not row by row.
                m_written = row + 1;
            }
        }
        // The last part is written even after a cancel, but cancelWriting then drops the whole
        // file.
        ok = ok && write();
        if (outcome.cancelled) {
            file.cancelWriting();
        } else if (!ok || !file.commit()) {
            failed();
        } else {
            outcome.ok = true;
            outcome.rows = rows;
            m_written = rows;
        }
    }
    // Read through outcome() only after the thread has been joined in workerEndedIn or cancel.
    m_outcome = outcome;
    emit workerEnded(id, QPrivateSignal());
}

void ResultExport::workerEndedIn(quint64 id)
{
    if (id != m_runId)
        return;
    if (m_thread.joinable())
        m_thread.join();
    end();
}

void ResultExport::end()
{
    ++m_runId; // whatever of this run is still queued is of no account now
    emit finished();
}
