#include "session/EngineShutdown.h"

#include <ibase.h>

namespace {

// Asked before the engine shuts itself down: not for a signal, which is the program's to handle.
int refuseSignalShutdown(const int reason, const int, void *)
{
    return reason == fb_shutrsn_signal ? 1 : 0;
}

}

void refuseEngineShutdownOnSignal()
{
    ISC_STATUS_ARRAY status;
    fb_shutdown_callback(status, refuseSignalShutdown, fb_shut_confirmation, nullptr);
}

void shutDownEngine(unsigned timeoutMs)
{
    fb_shutdown(timeoutMs, fb_shutrsn_app_stopped);
}
