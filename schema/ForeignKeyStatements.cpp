/*
 * Composes the ALTER TABLE statements that add or drop a foreign key, and the system-table queries
 * ForeignKeyCatalog runs to list a table's foreign keys and to probe a column. Identifiers placed
 * in ALTER and SELECT go through sqlIdentifier. The system-table lookups instead compare names as
 * string literals through sqlQuoted.
 */
#include "schema/ForeignKeyStatements.h"

#include "kit/LineBreak.h"
#include "session/SqlText.h"

QString BuildForeignKeySQL(const ForeignKeyChoices &choices, const QString &sourceTable, const QString &sourceField,
                           const QString &destinationTable, const QString &destination)
{
    // Removing needs only the table and the constraint, which arrives in destination; sourceField
    // and destinationTable are not used in this mode.
    if (choices.mode == ForeignKeyRemoveMode)
        return QStringLiteral("ALTER TABLE ") + sqlIdentifier(sourceTable) + QStringLiteral(" DROP CONSTRAINT ")
            + sqlIdentifier(destination);
    if (choices.mode == ForeignKeyCreateMode) {
        // The create statement is spread over several lines, each ending with a space before the
        // line break.
        const QString lineEnd = QStringLiteral(" ") + LineBreak;
        // choices.name, onDelete and onUpdate are inserted as given, unlike the identifiers around
        // them.
        return QStringLiteral("ALTER TABLE ") + sqlIdentifier(sourceTable) + QStringLiteral(" ADD CONSTRAINT ")
            + choices.name + QStringLiteral(" ") + QStringLiteral("FOREIGN KEY(") + sqlIdentifier(sourceField)
            + QStringLiteral(")") + lineEnd + QStringLiteral("REFERENCES ") + sqlIdentifier(destinationTable)
            + QStringLiteral("(") + sqlIdentifier(destination)
            + QStringLiteral(")") + lineEnd + QStringLiteral("ON DELETE ") + choices.onDelete + lineEnd
            + QStringLiteral("ON UPDATE ") + choices.onUpdate;
    }
    // Any other mode yields an empty statement.
    return QString();
}

QString foreignKeysOfTableQuery(const QString &table)
{
    // The table is compared as a literal, so it must be in the form the system tables store it;
    // readForeignKeys passes it with the padding removed.
    return QStringLiteral("SELECT RDB$CONSTRAINT_NAME") + LineBreak + QStringLiteral("FROM RDB$RELATION_CONSTRAINTS")
        + LineBreak + QStringLiteral("WHERE RDB$CONSTRAINT_TYPE='FOREIGN KEY' AND") + LineBreak
        + QStringLiteral("RDB$RELATION_NAME=") + sqlQuoted(table) + LineBreak;
}

QString referencedKeyQuery(const QString &foreignKey)
{
    return QStringLiteral("SELECT RDB$CONST_NAME_UQ") + LineBreak + QStringLiteral("FROM RDB$REF_CONSTRAINTS")
        + LineBreak + QStringLiteral("WHERE RDB$CONSTRAINT_NAME=") + sqlQuoted(foreignKey);
}

QString constraintTableQuery(const QString &constraint)
{
    return QStringLiteral("SELECT RDB$RELATION_NAME") + LineBreak + QStringLiteral("FROM RDB$RELATION_CONSTRAINTS")
        + LineBreak + QStringLiteral("WHERE RDB$CONSTRAINT_NAME=") + sqlQuoted(constraint);
}

QString fieldProbeQuery(const QString &table, const QString &field)
{
    return QStringLiteral("SELECT ") + sqlIdentifier(field) + QStringLiteral(" FROM ") + sqlIdentifier(table);
}
