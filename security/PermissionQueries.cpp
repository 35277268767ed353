#include "security/PermissionQueries.h"

#include "kit/LineBreak.h"
#include "session/SqlText.h"

QString granteesOfTableQuery(const QString &table)
{
    // Type 0 is a table or view: a role or procedure may bear the same name.
    return QStringLiteral("SELECT DISTINCT RDB$USER FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = ")
        + sqlQuoted(table) + QStringLiteral(" AND RDB$OBJECT_TYPE = 0");
}

QString tablesOfGranteeQuery(const QString &grantee)
{
    // Tables and views only: not the roles held, nor the procedures one may run.
    return QStringLiteral("SELECT DISTINCT RDB$RELATION_NAME FROM RDB$USER_PRIVILEGES WHERE (RDB$USER = ")
        + sqlQuoted(grantee) + QStringLiteral(") AND (RDB$OBJECT_TYPE = 0)");
}

QString privilegesOnTableQuery(const QString &grantee, const QString &table)
{
    const QStringList lines = {
        QStringLiteral("SELECT "),
        QStringLiteral("  CASE RDB$PRIVILEGE "),
        QStringLiteral("    WHEN 'S' THEN 'SELECT' "),
        QStringLiteral("    WHEN 'D' THEN 'DELETE' "),
        QStringLiteral("    WHEN 'I' THEN 'INSERT' "),
        QStringLiteral("    WHEN 'U' THEN 'UPDATE' "),
        QStringLiteral("    WHEN 'R' THEN 'REFERENCE' "),
        QStringLiteral("    ELSE 'unknown'"),
        QStringLiteral("  END "),
        QStringLiteral("FROM RDB$USER_PRIVILEGES "),
        QStringLiteral("WHERE (RDB$USER = ") + sqlQuoted(grantee) + QStringLiteral(") ")
            + QStringLiteral("AND (RDB$RELATION_NAME = ") + sqlQuoted(table) + QStringLiteral(") ")
            // Not a membership of a role that bears the table's name.
            + QStringLiteral("AND (RDB$OBJECT_TYPE = 0);"),
    };
    return lines.join(LineBreak);
}
