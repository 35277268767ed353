#pragma once

#include <functional>

class ProcessRun;

// Waiting for work that goes on beside the window: the event loop runs
// meanwhile, so the window is drawn and answers (a Stop among it). A wait is
// cut short when the program is to end, which leaves every event loop (see
// TerminationSignals); each function then returns false.
namespace WaitBeside {

// Until the run has ended; cut short, the program is killed first.
bool forRun(ProcessRun &run);
// Runs the work in a thread of its own until it returns; cut short, the
// work is still waited for to its end. What the work throws is thrown here.
bool forWork(const std::function<void()> &work);

}
