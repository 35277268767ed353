#include "security/RoleStatements.h"

#include "session/SqlText.h"

QString roleListQuery()
{
    return QStringLiteral("SELECT RDB$ROLE_NAME FROM RDB$ROLES");
}

QString createRoleStatement(const QString &name)
{
    return QStringLiteral("CREATE ROLE ") + name;
}

QString dropRoleStatement(const QString &name)
{
    return QStringLiteral("DROP ROLE ") + name;
}

QStringList dropRolesStatements(const QStringList &listedRoles)
{
    QStringList statements;
    for (const QString &role : listedRoles)
        statements << dropRoleStatement(sqlIdentifier(role)) + QStringLiteral(";");
    return statements;
}

QStringList roleButtonStatements(const QString &name, const QStringList &listed, const QStringList &selected)
{
    if (selected.size() >= 2)
        return dropRolesStatements(selected);
    const qsizetype row = indexOfName(listed, name);
    if (row < 0)
        return {createRoleStatement(name)};
    return {dropRoleStatement(sqlIdentifierFor(name, listed.at(row)))};
}
