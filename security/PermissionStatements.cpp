/*
 * Composes GRANT and REVOKE text for the permissions screen and the queries that fill its grantee
 * lists. permissionCommitStatements composes the statement from the picks with commaText and
 * identifierCommaText, then compares it with the edited text to choose between one statement per
 * table and running the edit as typed.
 */
#include "security/PermissionStatements.h"

#include "kit/LineBreak.h"
#include "session/SqlText.h"

namespace {

bool needsQuotes(const QString &item)
{
    for (QChar c : item) {
        // Anything at or below a blank, which covers control characters, and any double quote or
        // comma force quotes. Example: My Col becomes "My Col", a"b becomes "a""b".
        if (c <= u' ' || c == u'"' || c == u',')
            return true;
    }
    return false;
}

}

QString commaText(const QStringList &items)
{
    // Only a lone empty item gets the two quotes; two empty items give just ",".
    if (items.size() == 1 && items.first().isEmpty())
        return QStringLiteral("\"\"");
    QStringList written;
    for (const QString &item : items) {
        if (needsQuotes(item)) {
            QString doubled = item;
            doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
            written << QLatin1Char('"') + doubled + QLatin1Char('"');
        } else {
            written << item;
        }
    }
    return written.join(QLatin1Char(','));
}

QString identifierCommaText(const QStringList &names)
{
    QStringList written;
    for (const QString &name : names)
        written << sqlIdentifier(name);
    return written.join(QLatin1Char(','));
}

QString BuildPermissionSQL(GrantMode mode, const QString &privileges, const QString &tables,
                           const QString &grantees)
{
    // Only Revoke changes the keyword; any other mode gives a GRANT.
    if (mode == GrantMode::Revoke)
        return QStringLiteral("REVOKE ") + privileges + QStringLiteral(" ON ") + tables + QStringLiteral(" FROM ")
            + grantees + QStringLiteral(";");
    return QStringLiteral("GRANT ") + privileges + QStringLiteral(" ON ") + tables + QStringLiteral(" TO ") + grantees
        + QStringLiteral(";");
}

QStringList permissionCommitStatements(GrantMode mode, const QStringList &privileges, const QStringList &tables,
                                       const QStringList &grantees, const QString &edited)
{
    const QString privilegeText = commaText(privileges);
    const QString granteeText = identifierCommaText(grantees);
    const QString composed = BuildPermissionSQL(mode, privilegeText, identifierCommaText(tables), granteeText);
    // The edit counts as untouched only when it matches the composed text exactly, whitespace
    // included. With one table, or an edited text, that single statement runs. Example: SELECT on
    // tables A and B to ANN, left as composed, becomes one GRANT naming A and a second naming B.
    if (edited != composed || tables.size() < 2)
        return {edited};
    QStringList statements;
    for (const QString &table : tables)
        statements << BuildPermissionSQL(mode, privilegeText, sqlIdentifier(table), granteeText);
    return statements;
}

QString granteeUsersQuery()
{
    // Type 8 is a user (PUBLIC too): procedures, triggers and views hold
    // privileges as well, and are nobody to grant to or drop.
    return QStringLiteral("SELECT DISTINCT RDB$USER") + LineBreak + QStringLiteral("FROM RDB$USER_PRIVILEGES")
        + LineBreak + QStringLiteral("WHERE RDB$USER NOT IN(") + LineBreak + QStringLiteral("  SELECT RDB$ROLE_NAME")
        + LineBreak + QStringLiteral("  FROM RDB$ROLES)") + LineBreak + QStringLiteral("AND RDB$USER_TYPE = 8");
}

// The same query as on switching, in one line with a semicolon.
QString granteeRolesQueryOnShow()
{
    return QStringLiteral("SELECT RDB$ROLE_NAME From RDB$ROLES;");
}

QString granteeRolesQueryOnSwitch()
{
    return QStringLiteral("SELECT RDB$ROLE_NAME") + LineBreak + QStringLiteral("FROM RDB$ROLES");
}
