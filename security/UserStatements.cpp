/*
 * Builds the text of the user screen's statements and its user-list query from names already in
 * statement form. Values such as passwords and person names are quoted here, while user names go
 * in as given. grantTail ends both grant forms, so the access grant and a table grant differ only
 * in what they grant on.
 */
#include "security/UserStatements.h"

#include "kit/LineBreak.h"
#include "security/PermissionStatements.h"
#include "session/SqlText.h"
#include "session/TableNameRules.h"

namespace {

QString grantTail(const QString &user, bool withGrantOption)
{
    return QStringLiteral(" TO ") + user
        + (withGrantOption ? QStringLiteral(" WITH GRANT OPTION;") : QStringLiteral(";"));
}

}

QString userListQuery()
{
    // PUBLIC is everybody: no account to alter or drop.
    return granteeUsersQuery() + LineBreak + QStringLiteral("AND RDB$USER <> 'PUBLIC'") + LineBreak;
}

QString newUserIdentifier(const QString &typed)
{
    const QString upper = upperCaseAscii(typed);
    // The check uses the upper-cased text, but a plain name is returned as typed. For example, bob
    // upper-cases to BOB, which is plain, so bob is kept; a.b is not plain, so its upper-cased
    // form A.B goes through sqlIdentifier. An empty name stays empty.
    return typed.isEmpty() || plainIdentifier(upper) ? typed : sqlIdentifier(upper);
}

QString BuildNameClauses(const QString &first, const QString &middle, const QString &last)
{
    QString clauses;
    // Each clause starts with its own blank, so the result can follow the quoted password
    // directly.
    if (!first.isEmpty())
        clauses += QStringLiteral(" FIRSTNAME ") + sqlQuoted(first);
    if (!middle.isEmpty())
        clauses += QStringLiteral(" MIDDLENAME ") + sqlQuoted(middle);
    if (!last.isEmpty())
        clauses += QStringLiteral(" LASTNAME ") + sqlQuoted(last);
    return clauses;
}

QString createUserStatement(const QString &user, const QString &password, const QString &nameClauses,
                            bool withSemicolon)
{
    return QStringLiteral("CREATE USER ") + user + QStringLiteral(" PASSWORD ") + sqlQuoted(password) + nameClauses
        + (withSemicolon ? QStringLiteral(";") : QString());
}

QString dropUserStatement(const QString &user)
{
    return QStringLiteral("DROP USER ") + user + QStringLiteral(";");
}

QString alterUserStatement(const QString &user, const QString &password, const QString &nameClauses)
{
    return QStringLiteral("ALTER USER ") + user + QStringLiteral(" ") + QStringLiteral(" SET PASSWORD ")
        + sqlQuoted(password) + QStringLiteral(" ") + nameClauses + QStringLiteral(";");
}

QString accessGrantStatement(const QString &user, bool withGrantOption)
{
    return QStringLiteral("GRANT SELECT ON RDB$USER_PRIVILEGES") + grantTail(user, withGrantOption);
}

QString tableGrantStatement(const QString &table, const QString &user, bool withGrantOption)
{
    // Right-hand padding is taken off before sqlIdentifier, so a padded catalogue name does not
    // carry its blanks into the identifier.
    return QStringLiteral("GRANT ALL ON ") + sqlIdentifier(unpaddedName(table)) + grantTail(user, withGrantOption);
}

QString revokeAllStatement(const QString &user)
{
    return QStringLiteral("REVOKE ALL ON ALL FROM ") + user;
}
