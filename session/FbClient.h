#pragma once

// Thin helpers over the Firebird client library's C interface, for the data
// layer's own use. Screens never include this.
#include "session/FbHandle.h"

#include <ibase.h>

#include <QString>
#include <memory>
#include <type_traits>

static_assert(std::is_same_v<FbHandle, isc_db_handle> && std::is_same_v<FbHandle, isc_tr_handle>
                  && std::is_same_v<FbHandle, isc_stmt_handle>,
              "FbHandle must be the client library's handle type");

namespace fbclient {

// Throws DbError with the server's text and codes when status reports a failure.
void check(const ISC_STATUS *status);
// The text of a failure status, lines joined by line feeds.
QString statusText(const ISC_STATUS *status);

// A descriptor (XSQLDA) of count variables, zeroed, in an area of its own.
std::unique_ptr<char[]> newDescriptor(int count);
// The descriptor that an area made by newDescriptor holds.
XSQLDA *descriptor(const std::unique_ptr<char[]> &area);

}
