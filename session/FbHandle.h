#pragma once

// A handle of the client library (an attachment, a transaction, a statement)
// as its C interface types it, declared here so that the data layer's own
// headers do not bring the client library's header into every screen.
// FbClient.h checks that the two agree.
#if defined(_LP64) || defined(__LP64__) || defined(__arch64__) || defined(_WIN64)
using FbHandle = unsigned int;
#else
using FbHandle = void *;
#endif
