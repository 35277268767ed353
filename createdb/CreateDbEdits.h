#pragma once

#include "createdb/CreateDbStatements.h"
#include "createdb/DatabaseCreation.h"

class FirebirdTools;

// What the Create Database screen's options and button do to its edits, and
// what a click asks for; the screen only copies these into and out of its
// controls.

// The texts the edits take when "Create Firebird Database" is clicked: owner,
// path, host and port trimmed, a blank page size 8192, the password exactly
// as typed (a blank in it is part of it).
CreateDbInput editsAtCreate(const CreateDbInput &edits);

// The owner edits after an owner option is chosen. The administrator's
// database belongs to SYSDBA, and the owner typed before is kept aside for
// when a named owner is chosen again.
struct OwnerEdits {
    QString owner;
    bool ownerEnabled = false;
    bool adminPasswordEnabled = false;
    QString savedOwner; // the session's, after the choice
};
OwnerEdits ownerEditsFor(bool namedOwner, const QString &typedOwner, const QString &savedOwner);

// What is asked for by the edits (as the click left them) with the tools in that folder.
CreationRequest creationRequest(const CreateDbInput &edits, const FirebirdTools &tools);
