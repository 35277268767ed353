/*
 * Chooses what the role screen's button runs. rolesDropped works out which listed roles the
 * selection or the typed name points at, and roleButtonStatements turns that into drops or into
 * one create.
 */
#include "security/RoleStatements.h"

#include "kit/NameLookup.h"
#include "session/SqlText.h"

QString roleListQuery()
{
    return QStringLiteral("SELECT RDB$ROLE_NAME FROM RDB$ROLES");
}

QString createRoleStatement(const QString &name)
{
    // The name goes in as typed, quotes and letter case included.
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
    const QStringList dropped = rolesDropped(name, listed, selected);
    // Two or more dropped roles come only from a multi-selection, each written from its listed
    // name.
    if (dropped.size() >= 2)
        return dropRolesStatements(dropped);
    if (dropped.isEmpty())
        return {createRoleStatement(name)};
    // The single drop passes both the typed name and the listed match to sqlIdentifierFor to form
    // the name written.
    return {dropRoleStatement(sqlIdentifierFor(name, dropped.first()))};
}

QStringList rolesDropped(const QString &name, const QStringList &listed, const QStringList &selected)
{
    // A selection of two or more wins over the edit; a single selected role is ignored and the
    // typed name decides.
    if (selected.size() >= 2)
        return selected;
    const qsizetype row = indexOfName(listed, name);
    // Returns the listed spelling, not the typed one; indexOfName decides which row matches.
    return row < 0 ? QStringList() : QStringList{listed.at(row)};
}
