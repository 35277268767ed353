#include "app/TerminationSignals.h"

#include "session/EngineShutdown.h"
#include "kit/TerminationSignalSet.h"
#include "session/TSQLConnection.h"

#include <QCoreApplication>
#include <chrono>
#include <csignal>
#include <pthread.h>
#include <unistd.h>

TerminationSignals::TerminationSignals()
{
    // Blocked in this thread and so in every thread started after it (the
    // engine's among them): the signals wait for the watcher's sigwait and
    // interrupt nobody, and no handler of the engine's ever runs for them.
    const sigset_t set = terminationSignalSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    refuseEngineShutdownOnSignal();
    m_watcher = std::thread([this] { watch(); });
}

TerminationSignals::~TerminationSignals()
{
    m_finished = true;
    // Wakes the watcher; a signal that came meanwhile is its own.
    pthread_kill(m_watcher.native_handle(), SIGHUP);
    m_watcher.join();
}

void TerminationSignals::watch()
{
    const sigset_t set = terminationSignalSet();
    int signal = 0;
    while (sigwait(&set, &signal) == 0) {
        if (m_finished)
            return;
        if (m_received.load() == 0)
            arrived(signal);
    }
}

void TerminationSignals::arrived(int signal)
{
    m_received = signal;
    // Whatever the program waits for on a database stops now; the event
    // loop then hears that it is to end.
    TSQLConnection::cancelAll();
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    else
        endBy(signal);
    // A clean-up stuck on a server that no longer answers does not keep the process.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(CleanUpLimitMs);
    while (!m_finished && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!m_finished)
        endBy(signal);
}

int TerminationSignals::finish(int code)
{
    const int signal = m_received.load();
    if (!signal)
        return code;
    m_finished = true;
    shutDownEngine(2000);
    endBy(signal);
}

void TerminationSignals::endBy(int signal)
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    // Not reached unless the signal is blocked in every thread.
    ::_exit(128 + signal);
}
