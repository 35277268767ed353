#pragma once

#include <QObject>
#include <atomic>
#include <thread>

// SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C, a closed terminal)
// end the program the orderly way at any moment: what runs on the database
// is cancelled at once, the event loop is left, and the program's own
// objects then roll back and close their connections as they go. finish()
// ends the process as the signal would have.
//
// Firebird's embedded engine, once loaded, catches SIGTERM and SIGINT itself
// and shuts down inside the still running program, leaving every attachment
// dead. So the three signals are blocked in every thread and taken by a
// watcher thread of ours with sigwait, and a shutdown callback refuses the
// engine's own shutdown for a signal, should one ever reach it.
//
// One instance per process, made before the application object and before
// any other thread, so every thread inherits the blocked signals. Programs
// started from this one must have them unblocked: see unblockTerminationSignals().
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    TerminationSignals();
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

    // The signal that asked the program to end, or 0.
    int received() const { return m_received.load(); }

    // Called once the program has cleaned up. After a signal: shuts the
    // engine down and ends the process by that signal; otherwise returns code.
    int finish(int code);

    // A clean-up that outlasts this is cut short: the process then ends by
    // the signal all the same.
    static constexpr int CleanUpLimitMs = 5000;

private:
    void watch();
    void arrived(int signal);
    [[noreturn]] static void endBy(int signal);

    std::atomic<int> m_received{0};
    std::atomic<bool> m_finished{false};
    std::thread m_watcher;
};
