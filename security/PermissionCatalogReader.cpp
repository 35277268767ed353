#include "security/PermissionCatalogReader.h"

#include "session/SqlText.h"
#include "session/TSQLConnection.h"
#include "session/TSQLQuery.h"
#include "session/TTransaction.h"

#include <functional>

namespace {

const QString SessionQuery = QStringLiteral(
    "SELECT CURRENT_USER, CURRENT_ROLE, R.RDB$OWNER_NAME FROM RDB$DATABASE "
    "LEFT JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = 'RDB$DATABASE'");

const QString RelationsQuery = QStringLiteral(
    "SELECT RDB$RELATION_NAME, RDB$OWNER_NAME, IIF(RDB$VIEW_BLR IS NULL, 0, 1) FROM RDB$RELATIONS "
    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$RELATION_NAME");

// The system tables' own grants (SELECT to PUBLIC on each) and the usage
// grants on fields, character sets and collations are of no interest here.
const QString GrantsQuery = QStringLiteral(
    "SELECT P.RDB$USER, P.RDB$USER_TYPE, P.RDB$GRANTOR, P.RDB$PRIVILEGE, P.RDB$GRANT_OPTION, "
    "P.RDB$RELATION_NAME, P.RDB$OBJECT_TYPE, P.RDB$FIELD_NAME FROM RDB$USER_PRIVILEGES P "
    "LEFT JOIN RDB$RELATIONS R ON P.RDB$OBJECT_TYPE = 0 AND R.RDB$RELATION_NAME = P.RDB$RELATION_NAME "
    "WHERE P.RDB$OBJECT_TYPE IN (0, 5, 7, 13, 14, 15, 18) AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0");

const QString RolesQuery = QStringLiteral(
    "SELECT RDB$ROLE_NAME, RDB$OWNER_NAME, COALESCE(RDB$SYSTEM_FLAG, 0) FROM RDB$ROLES ORDER BY RDB$ROLE_NAME");

const QString UsersQuery = QStringLiteral(
    "SELECT DISTINCT SEC$USER_NAME, IIF(SEC$ADMIN, 1, 0) FROM SEC$USERS ORDER BY 1");

const QString ObjectsQuery = QStringLiteral(
    "SELECT 2, RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
    "UNION ALL SELECT 5, RDB$PROCEDURE_NAME FROM RDB$PROCEDURES WHERE RDB$PACKAGE_NAME IS NULL "
    "UNION ALL SELECT 15, RDB$FUNCTION_NAME FROM RDB$FUNCTIONS WHERE RDB$PACKAGE_NAME IS NULL "
    "UNION ALL SELECT 18, RDB$PACKAGE_NAME FROM RDB$PACKAGES");

void forEachRow(TSQLConnection &connection, const QString &sql, const std::function<void(TSQLQuery &)> &take)
{
    TSQLQuery query(&connection);
    query.SQL = sql;
    for (query.Open(); !query.Eof(); query.Next())
        take(query);
    query.Close();
}

QString name(TSQLQuery &query, int field)
{
    return unpaddedName(query.Fields(field).AsString());
}

int number(TSQLQuery &query, int field)
{
    return query.Fields(field).AsString().toInt();
}

void readInto(TSQLConnection &connection, PermissionCatalog &catalog)
{
    forEachRow(connection, SessionQuery, [&](TSQLQuery &row) {
        catalog.currentUser = name(row, 0);
        catalog.currentRole = name(row, 1);
        catalog.databaseOwner = name(row, 2);
    });
    forEachRow(connection, RelationsQuery, [&](TSQLQuery &row) {
        catalog.relations.push_back({name(row, 0), name(row, 1), number(row, 2) == 1});
    });
    forEachRow(connection, GrantsQuery, [&](TSQLQuery &row) {
        CatalogGrant grant;
        grant.grantee = name(row, 0);
        grant.granteeType = number(row, 1);
        grant.grantor = name(row, 2);
        const QString privilege = row.Fields(3).AsString().trimmed();
        grant.privilege = privilege.isEmpty() ? QChar() : privilege.at(0);
        grant.grantOption = number(row, 4) > 0;
        grant.object = name(row, 5);
        grant.objectType = number(row, 6);
        grant.field = name(row, 7);
        catalog.grants.push_back(grant);
    });
    forEachRow(connection, RolesQuery, [&](TSQLQuery &row) {
        catalog.roles.push_back({name(row, 0), name(row, 1), number(row, 2) != 0});
    });
    bool ownRowAdmin = false;
    forEachRow(connection, UsersQuery, [&](TSQLQuery &row) {
        const QString user = name(row, 0);
        catalog.users << user;
        if (user == catalog.currentUser)
            ownRowAdmin = number(row, 1) == 1;
    });
    // An administrator of the security database sees every user once he acts
    // as administrator here (role RDB$ADMIN); anyone else only himself.
    const bool seesOthers = catalog.users.size() > 1 || (catalog.users.size() == 1 && catalog.users.first() != catalog.currentUser);
    catalog.allUsersVisible = catalog.currentUser == SysdbaName || seesOthers
                              || (ownRowAdmin && catalog.currentRole == AdminRole);
    forEachRow(connection, ObjectsQuery, [&](TSQLQuery &row) { catalog.objects[number(row, 0)].insert(name(row, 1)); });
}

}

PermissionCatalog readPermissionCatalog(TSQLConnection &connection)
{
    PermissionCatalog catalog;
    if (connection.activeTransaction()) {
        readInto(connection, catalog);
    } else {
        TTransaction *transaction = connection.BeginTransaction();
        try {
            readInto(connection, catalog);
        } catch (...) {
            connection.RollbackFreeAndNil(transaction);
            throw;
        }
        connection.CommitFreeAndNil(transaction);
    }
    catalog.index();
    return catalog;
}
