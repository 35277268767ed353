#pragma once

#include "security/PermissionCatalog.h"

class TSQLConnection;

// Reads who may do what from the system tables and SEC$USERS, one query per
// kind of thing, all in one transaction so they agree with each other (the
// connection's own transaction when one is active). A closed connection is
// opened first. Only table and view privileges, role memberships and the
// EXECUTE and USAGE grants are read, and of those only what the scope takes.
PermissionCatalog readPermissionCatalog(TSQLConnection &connection, const GrantScope &scope = {});
