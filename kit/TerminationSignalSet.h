#pragma once

#include <csignal>

// The signals that ask the program to end (SIGTERM, SIGINT, SIGHUP). The
// program blocks them in every thread and waits for them in a thread of its
// own, so a program it starts must have them unblocked again.
sigset_t terminationSignalSet();

// For a child process between fork and exec (only async-signal-safe calls):
// the termination signals are unblocked again, or the child could not be
// stopped by them.
void unblockTerminationSignals();
