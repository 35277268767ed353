#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <thread>

class ResultStore;

// Writes a result's rows to a CSV file (csv::appendHeader, appendRecord) in
// a thread of its own, so the window goes on however many rows there are.
// The file appears whole or not at all: it is written beside its place and
// put there at the end. The store must not change until finished is sent
// (reading it meanwhile is fine).
class ResultExport : public QObject {
    Q_OBJECT
public:
    struct Outcome {
        bool ok = false;
        bool cancelled = false;
        QString error;     // why the file could not be written
        int64_t rows = 0;  // records written
    };

    explicit ResultExport(QObject *parent = nullptr);
    // Cancels what runs and waits for it.
    ~ResultExport() override;

    void start(const ResultStore &store, const QString &path);
    // Stops writing; the file is not made. Waits for the thread.
    void cancel();
    bool running() const { return m_thread.joinable(); }
    int64_t rowsWritten() const { return m_written.load(); }
    const Outcome &outcome() const { return m_outcome; }

signals:
    void finished();
    // From the worker, queued to this object's thread (Qt copies the id).
    void workerEnded(quint64 id, QPrivateSignal);

private:
    void work(const ResultStore &store, const QString &path, quint64 id);
    void end();
    void workerEndedIn(quint64 id); // this object's thread

    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    std::atomic<int64_t> m_written{0};
    quint64 m_runId = 0; // this object's thread only
    Outcome m_outcome;
};
