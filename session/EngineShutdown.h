#pragma once

// The embedded engine's own shutdown, which a program that handles the
// termination signals itself takes over.

// From now on the engine refuses to shut itself down for a signal.
void refuseEngineShutdownOnSignal();

// Shuts the engine down as the program ends, waiting at most timeoutMs for
// what still runs on it.
void shutDownEngine(unsigned timeoutMs);
