#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class ProcessRun;

// Starting another program: a program path and its arguments, never a shell line.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    struct Result {
        bool started = false;
        bool finished = false; // by itself, within the time allowed
        int exitCode = -1;
        QString output;        // standard output and error, merged; why, when it did not start
        bool stopped = false;  // killed on request before its end
    };
    // Waits at most timeoutMs for it to start and as long again for it to end;
    // one still running then is killed. input is all it reads on its standard
    // input (a secret given there stays out of the process list); without it
    // the program finds its input empty.
    virtual Result run(const QString &program, const QStringList &arguments, int timeoutMs,
                       const QByteArray &input = {}) = 0;
    // Starts the program and returns at once: the event loop goes on while it
    // runs, and the run says when it has ended. One still running timeoutMs
    // after the start is killed. input as for run(). The run may have ended
    // already when it is returned (a program that cannot be started).
    virtual std::unique_ptr<ProcessRun> start(const QString &program, const QStringList &arguments, int timeoutMs,
                                              const QByteArray &input = {}) = 0;
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
};

// A program started beside the window. Destroying a run kills a program
// still running.
class ProcessRun : public QObject {
    Q_OBJECT
public:
    bool running() const { return m_running; }
    // How it ended, once it has.
    const ProcessLauncher::Result &result() const { return m_result; }
    // Kills a program still running; it has ended when this returns.
    virtual void stop() = 0;

signals:
    void finished();

protected:
    // Records how it ended and says so.
    void end(const ProcessLauncher::Result &result);

private:
    bool m_running = true;
    ProcessLauncher::Result m_result;
};

class QtProcessLauncher : public ProcessLauncher {
public:
    Result run(const QString &program, const QStringList &arguments, int timeoutMs, const QByteArray &input) override;
    std::unique_ptr<ProcessRun> start(const QString &program, const QStringList &arguments, int timeoutMs,
                                      const QByteArray &input) override;
    bool startDetached(const QString &program, const QStringList &arguments) override;

protected:
    // Once the program runs, before it is waited for: where a test looks at the running process.
    virtual void running(qint64 pid, const QString &program, const QStringList &arguments)
    {
        (void)pid, (void)program, (void)arguments;
    }
};
