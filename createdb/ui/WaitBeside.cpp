/*
 * Two blocking waits that keep the window alive by spinning a local QEventLoop. forRun leaves the
 * loop on the run's finished signal; forWork leaves it on a quit that the worker thread queues.
 */
#include "createdb/ui/WaitBeside.h"

#include "kit/ProcessLauncher.h"

#include <QEventLoop>
#include <atomic>
#include <exception>
#include <thread>

namespace WaitBeside {

bool forRun(ProcessRun &run)
{
    if (!run.running())
        return true;
    QEventLoop loop;
    QObject::connect(&run, &ProcessRun::finished, &loop, &QEventLoop::quit);
    loop.exec();
    if (!run.running())
        return true;
    run.stop();
    return false;
}

bool forWork(const std::function<void()> &work)
{
    QEventLoop loop;
    std::atomic<bool> done{false};
    std::exception_ptr thrown;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            thrown = std::current_exception();
        }
        done = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // A quit posted before the loop runs still ends it.
    loop.exec();
    // Read before the join: the loop may have been left early, so done tells whether the work had
    // ended when the wait was released.
    const bool whole = done;
    worker.join();
    if (thrown)
        std::rethrow_exception(thrown);
    return whole;
}

}
