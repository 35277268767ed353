/*
 * Builds the object browser's SQL by joining fixed clauses with LineBreak and adding a name made
 * fit for SQL. Table names go through sqlIdentifier, and procedure and trigger names become string
 * literals through sqlQuoted, each after unpaddedName takes off the server's right padding.
 */
#include "browse/ObjectStatements.h"

#include "kit/LineBreak.h"
#include "session/SqlText.h"

namespace objects {

QString procedureListQuery()
{
    return QStringLiteral("SELECT RDB$PROCEDURE_NAME") + LineBreak + QStringLiteral("FROM RDB$PROCEDURES");
}

QString triggerListQuery()
{
    return QStringLiteral("SELECT RDB$TRIGGER_NAME") + LineBreak + QStringLiteral("FROM RDB$TRIGGERS");
}

QString tableStatement(const QString &table)
{
    // For a listed table ORDERS this gives SELECT * and FROM ORDERS on two lines.
    return QStringLiteral("SELECT *") + LineBreak + QStringLiteral("FROM ") + sqlIdentifier(unpaddedName(table));
}

QString procedureStatement(const QString &procedure)
{
    return QStringLiteral("SELECT RDB$PROCEDURE_SOURCE") + LineBreak + QStringLiteral("FROM RDB$PROCEDURES") + LineBreak
           + QStringLiteral("WHERE RDB$PROCEDURE_NAME=") + sqlQuoted(unpaddedName(procedure));
}

QString triggerStatement(const QString &trigger)
{
    return QStringLiteral("SELECT RDB$TRIGGER_SOURCE") + LineBreak + QStringLiteral("From RDB$TRIGGERS") + LineBreak
           + QStringLiteral("WHERE RDB$TRIGGER_NAME=") + sqlQuoted(unpaddedName(trigger));
}

}
