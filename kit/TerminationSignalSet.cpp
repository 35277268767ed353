/*
 * Builds the set of the three termination signals and unblocks it for the calling thread,
 * discarding the previous mask.
 */
#include "kit/TerminationSignalSet.h"

sigset_t terminationSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

void unblockTerminationSignals()
{
    const sigset_t set = terminationSignalSet();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}
