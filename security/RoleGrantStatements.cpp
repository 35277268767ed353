/*
 * Builds role membership statements and the queries behind the membership screen. Statements write
 * names as identifiers through identifierCommaText, while the queries compare names as quoted
 * values through sqlQuoted.
 */
#include "security/RoleGrantStatements.h"

#include "kit/LineBreak.h"
#include "security/PermissionStatements.h"
#include "session/SqlText.h"

QString BuildRoleGrantSQL(GrantMode mode, const QStringList &roles, const QStringList &users)
{
    // Revoke uses FROM, any other mode a GRANT with TO.
    if (mode == GrantMode::Revoke)
        return QStringLiteral("REVOKE ") + identifierCommaText(roles) + QStringLiteral(" FROM ")
            + identifierCommaText(users);
    return QStringLiteral("GRANT ") + identifierCommaText(roles) + QStringLiteral(" TO ") + identifierCommaText(users);
}

QString memberRolesQuery()
{
    return QStringLiteral("SELECT RDB$ROLE_NAME FROM RDB$ROLES;");
}

QString memberUsersQuery()
{
    // The permissions screen's users query plus a semicolon.
    return granteeUsersQuery() + QStringLiteral(";");
}

QString rolesOfUserQuery(const QString &user)
{
    // Rows are matched on name and privilege 'M' alone, whatever the grantee's kind.
    return QStringLiteral("SELECT DISTINCT RDB$RELATION_NAME ") + LineBreak
        + QStringLiteral("FROM RDB$USER_PRIVILEGES ") + LineBreak + QStringLiteral("WHERE RDB$USER = ")
        + sqlQuoted(user) + QStringLiteral(" AND ") + LineBreak + QStringLiteral("RDB$PRIVILEGE = 'M'");
}

QString granteesOfRoleQuery(const QString &role)
{
    // No DISTINCT: a grantee is listed once per matching row.
    return QStringLiteral("SELECT RDB$USER ") + LineBreak + QStringLiteral("FROM RDB$USER_PRIVILEGES ") + LineBreak
        + QStringLiteral("WHERE RDB$RELATION_NAME = ") + sqlQuoted(role) + QStringLiteral(" AND RDB$PRIVILEGE = 'M';");
}
