/*
 * Reads the permission catalogue in a fixed order inside one transaction: session facts,
 * relations, roles, users, then role memberships, then the other privileges the scope takes. The
 * memberships are indexed before the privilege query is built, because an OfUser scope's condition
 * names the roles the user holds, which holdsRole finds through that index. A failing users query
 * does not stop the reading; the catalogue records why and marks users as not all visible. A final
 * index() covers every grant read.
 */
#include "security/PermissionCatalogReader.h"

#include "session/SqlText.h"
#include "session/CatalogRows.h"
#include "session/DbError.h"
#include "session/TSQLConnection.h"
#include "session/TSQLQuery.h"
#include "session/TTransaction.h"

#include <algorithm>
#include <functional>

namespace {

// Names come trimmed on the right by the server: a CHAR(31) name in UTF8
// takes 124 bytes on the wire, the trimmed one its own length.
const QString SessionQuery = QStringLiteral(
    "SELECT TRIM(TRAILING FROM CURRENT_USER), TRIM(TRAILING FROM CURRENT_ROLE), "
    "TRIM(TRAILING FROM R.RDB$OWNER_NAME) FROM RDB$DATABASE "
    "LEFT JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = 'RDB$DATABASE'");

// A relation with view BLR is a view: third column 1.
const QString RelationsQuery = QStringLiteral(
    "SELECT TRIM(TRAILING FROM RDB$RELATION_NAME), TRIM(TRAILING FROM RDB$OWNER_NAME), "
    "IIF(RDB$VIEW_BLR IS NULL, 0, 1) FROM RDB$RELATIONS "
    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$RELATION_NAME");

// System roles are kept, flagged by a nonzero RDB$SYSTEM_FLAG.
const QString RolesQuery = QStringLiteral(
    "SELECT TRIM(TRAILING FROM RDB$ROLE_NAME), TRIM(TRAILING FROM RDB$OWNER_NAME), COALESCE(RDB$SYSTEM_FLAG, 0) "
    "FROM RDB$ROLES ORDER BY RDB$ROLE_NAME");

// Each name once, sorted; the second column is 1 for an administrator of the security database.
const QString UsersQuery = QStringLiteral(
    "SELECT DISTINCT TRIM(TRAILING FROM SEC$USER_NAME), IIF(SEC$ADMIN, 1, 0) FROM SEC$USERS ORDER BY 1");

// readGrants reads these eight columns by position, so their order here and there must agree.
const QString GrantColumns = QStringLiteral(
    "SELECT TRIM(TRAILING FROM P.RDB$USER), P.RDB$USER_TYPE, TRIM(TRAILING FROM P.RDB$GRANTOR), P.RDB$PRIVILEGE, "
    "P.RDB$GRANT_OPTION, TRIM(TRAILING FROM P.RDB$RELATION_NAME), P.RDB$OBJECT_TYPE, "
    "TRIM(TRAILING FROM P.RDB$FIELD_NAME) FROM ");

// Memberships through the roles, so the index on RDB$RELATION_NAME finds
// them instead of a walk over every privilege row.
const QString MembershipsQuery = GrantColumns + QStringLiteral(
    "RDB$ROLES RL JOIN RDB$USER_PRIVILEGES P ON P.RDB$RELATION_NAME = RL.RDB$ROLE_NAME "
    "WHERE P.RDB$PRIVILEGE = 'M' AND P.RDB$OBJECT_TYPE = 13");

// Privileges other than memberships, without the system tables' own (SELECT
// to PUBLIC on each), the usage grants on fields, character sets and
// collations, and the rows a table's owner gets by creating it (he holds
// everything as owner anyway).
QString privilegesQuery(const QString &condition)
{
    // The join applies only to object type 0, so for procedures and the like R stays null and both
    // the system and owner tests pass. A row is dropped only when it goes to a user (type 8) who
    // owns the table and was granted by that owner. Example: ALICE owns T; her row on T with
    // grantor ALICE is left out, the same privilege granted to her by SYSDBA is kept.
    return GrantColumns + QStringLiteral(
        "RDB$USER_PRIVILEGES P LEFT JOIN RDB$RELATIONS R "
        "ON P.RDB$OBJECT_TYPE = 0 AND R.RDB$RELATION_NAME = P.RDB$RELATION_NAME "
        "WHERE P.RDB$PRIVILEGE <> 'M' AND P.RDB$OBJECT_TYPE IN (0, 5, 7, 14, 15, 18) "
        "AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 "
        "AND (R.RDB$OWNER_NAME IS NULL OR P.RDB$USER_TYPE <> 8 OR P.RDB$USER <> R.RDB$OWNER_NAME "
        "OR P.RDB$GRANTOR IS DISTINCT FROM R.RDB$OWNER_NAME)")
        + (condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition);
}

// Procedures and functions inside a package are left out; their package is listed under 18.
const QString ObjectsQuery = QStringLiteral(
    "SELECT 2, TRIM(TRAILING FROM RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
    "UNION ALL SELECT 5, TRIM(TRAILING FROM RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE RDB$PACKAGE_NAME IS NULL "
    "UNION ALL SELECT 15, TRIM(TRAILING FROM RDB$FUNCTION_NAME) FROM RDB$FUNCTIONS WHERE RDB$PACKAGE_NAME IS NULL "
    "UNION ALL SELECT 18, TRIM(TRAILING FROM RDB$PACKAGE_NAME) FROM RDB$PACKAGES");


void readGrants(TSQLConnection &connection, const QString &sql, PermissionCatalog &catalog)
{
    // A null or blank privilege becomes a null QChar, and any grant option value above zero
    // counts.
    forEachRow(connection, sql, {}, [&](TSQLQuery &row) {
        CatalogGrant grant;
        grant.grantee = rowName(row, 0);
        grant.granteeType = rowNumber(row, 1);
        grant.grantor = rowName(row, 2);
        const QString privilege = row.Fields(3).AsString().trimmed();
        grant.privilege = privilege.isEmpty() ? QChar() : privilege.at(0);
        grant.grantOption = rowNumber(row, 4) > 0;
        grant.object = rowName(row, 5);
        grant.objectType = rowNumber(row, 6);
        grant.field = rowName(row, 7);
        catalog.grants.push_back(grant);
    });
}

// The condition on P that takes the scope's privilege rows.
QString scopeCondition(const PermissionCatalog &catalog)
{
    const GrantScope &scope = catalog.scope;
    // Only type 0 rows on that name, so a role or procedure of the same name is not taken.
    if (scope.kind == GrantScope::OnTable)
        return QStringLiteral("P.RDB$OBJECT_TYPE = 0 AND P.RDB$RELATION_NAME = ") + sqlQuoted(scope.name);
    if (scope.kind != GrantScope::OfUser)
        return QString();
    const QString &user = scope.name;
    // Example: user ANN holding role R1 gives ((P.RDB$USER_TYPE = 8 AND P.RDB$USER IN
    // ('ANN','PUBLIC')) OR (P.RDB$USER_TYPE = 13 AND P.RDB$USER IN ('R1'))).
    QStringList users{sqlQuoted(user), sqlQuoted(PublicGrantee)};
    QStringList roles;
    // Needs the memberships already indexed, which readInto does just before.
    for (const QString &role : catalog.rolesHeldBy(user))
        roles << sqlQuoted(role);
    QString condition = QStringLiteral("((P.RDB$USER_TYPE = 8 AND P.RDB$USER IN (%1))").arg(users.join(QLatin1Char(',')));
    // With no role held, the role clause is left out rather than writing an empty IN list, which
    // SQL does not allow.
    if (!roles.isEmpty())
        condition += QStringLiteral(" OR (P.RDB$USER_TYPE = 13 AND P.RDB$USER IN (%1))").arg(roles.join(QLatin1Char(',')));
    return condition + QLatin1Char(')');
}

void readInto(TSQLConnection &connection, PermissionCatalog &catalog)
{
    forEachRow(connection, SessionQuery, {}, [&](TSQLQuery &row) {
        catalog.currentUser = rowName(row, 0);
        catalog.currentRole = rowName(row, 1);
        catalog.databaseOwner = rowName(row, 2);
    });
    forEachRow(connection, RelationsQuery, {}, [&](TSQLQuery &row) {
        catalog.relations.push_back({rowName(row, 0), rowName(row, 1), rowNumber(row, 2) == 1});
    });
    forEachRow(connection, RolesQuery, {}, [&](TSQLQuery &row) {
        catalog.roles.push_back({rowName(row, 0), rowName(row, 1), rowNumber(row, 2) != 0});
    });
    // Whether the current user's own SEC$USERS row marks him an administrator.
    bool ownRowAdmin = false;
    try {
        forEachRow(connection, UsersQuery, {}, [&](TSQLQuery &row) {
            const QString user = rowName(row, 0);
            catalog.users << user;
            if (user == catalog.currentUser)
                ownRowAdmin = rowNumber(row, 1) == 1;
        });
    } catch (const DbError &error) {
        // The grants are still there to be read; only who exists is unknown.
        catalog.users = QStringList{catalog.currentUser};
        catalog.usersUnreadable = error.text();
        catalog.allUsersVisible = false;
    }
    // An administrator of the security database sees every user once he acts
    // as administrator here (role RDB$ADMIN); anyone else only himself.
    const bool seesOthers = std::any_of(catalog.users.begin(), catalog.users.end(),
                                        [&](const QString &user) { return user != catalog.currentUser; });
    // Only when SEC$USERS was read; after a failure allUsersVisible stays false. Example: BOB, an
    // administrator in his row, connected with role NONE and shown only himself, gives false.
    if (catalog.usersUnreadable.isEmpty())
        catalog.allUsersVisible = catalog.currentUser == SysdbaName || seesOthers
                                  || (ownRowAdmin && catalog.currentRole == AdminRole);

    // Filled only now that currentUser is known, and before scopeCondition uses it.
    if (catalog.scope.kind == GrantScope::OfUser && catalog.scope.name.isEmpty())
        catalog.scope.name = catalog.currentUser;
    // Memberships are read whatever the scope.
    readGrants(connection, MembershipsQuery, catalog);
    catalog.index(); // the roles a user holds, for the scope
    readGrants(connection, privilegesQuery(scopeCondition(catalog)), catalog);
    // Other scopes leave objects empty.
    if (catalog.scope.kind == GrantScope::Everything)
        forEachRow(connection, ObjectsQuery, {}, [&](TSQLQuery &row) { catalog.objects[rowNumber(row, 0)].insert(rowName(row, 1)); });
}

}

PermissionCatalog readPermissionCatalog(TSQLConnection &connection, const GrantScope &scope)
{
    PermissionCatalog catalog;
    catalog.scope = scope;
    // An active transaction is joined and is neither committed nor rolled back here.
    if (connection.activeTransaction()) {
        readInto(connection, catalog);
    } else {
        auto transaction = connection.BeginTransaction();
        try {
            readInto(connection, catalog);
        } catch (...) {
            connection.RollbackFreeAndNil(transaction);
            throw;
        }
        connection.CommitFreeAndNil(transaction);
    }
    // The first index() ran before the privilege rows were read; this one lets grantsTo cover
    // them.
    catalog.index();
    return catalog;
}
