#pragma once

#include "security/PermissionCatalog.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// Grants worth a second look, each with the REVOKE that takes it back:
// - grants to a grantee that does not exist: a user missing from the
//   security database (DROP USER leaves the user's grants behind, and a
//   grant to any name is accepted), a role, trigger, procedure... that is gone;
// - roles nobody holds (no existing user, nor PUBLIC), with what they hold;
// - every grant to PUBLIC.
struct StrayGrant {
    enum class Finding { UnknownGrantee, UnknownRoleHolder, UnheldRole, PublicGrant };
    Finding finding;
    CatalogGrant grant;  // for a role that holds nothing: only object (the role) is set
    QString grantee;     // as a statement names it: USER "x", ROLE R, PUBLIC, PROCEDURE P
    QString what;        // as a statement names it: SELECT ON T, UPDATE (V) ON T, R (a role)
    QString revoke;      // without ";"; empty when there is nothing to take back
};

struct StrayGrantReport {
    std::vector<StrayGrant> lines;
    // False when the server showed us only our own user: grants to users
    // were not judged, since a user we cannot see may well exist.
    bool usersChecked = true;
    QString usersUnreadable; // the server's words when the users could not be read
};

// From a catalogue read with the scope Everything.
StrayGrantReport findStrayGrants(const PermissionCatalog &catalog);

// "grantee not found", "role granted to a name not found", "role nobody holds", "granted to PUBLIC".
QString findingText(StrayGrant::Finding finding);

// The REVOKE of one grant as the current user runs it: "REVOKE SELECT ON T1
// FROM USER NOSUCH", "REVOKE R2 FROM USER NOSUCH", "REVOKE UPDATE (V) ON
// "low t" FROM PUBLIC"; names written with sqlIdentifier. A grant made by
// someone else carries GRANTED BY its grantor (which only SYSDBA and the
// database's owner may use). Empty for a kind of grant it cannot name.
QString revokeStatement(const CatalogGrant &grant, const QString &currentUser);

// The statements of the picked lines (indexes into report.lines), in the
// report's order, each ended by ";". A REVOKE of UPDATE or REFERENCES on a
// whole table takes back the grantee's column grants of it as well, so those
// are left out when it is picked; a line picked twice or without a statement
// adds nothing.
QStringList pickedRevokes(const StrayGrantReport &report, const QList<int> &picked);
