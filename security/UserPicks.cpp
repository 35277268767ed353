/*
 * Turns the user screen's picks into CREATE, DROP, ALTER and GRANT text, each in a run form with
 * the password in clear and a masked form for display. shownUserStatement feeds the memo and
 * buttonUserStatement feeds the button. addUser runs the button's create before any grant, handing
 * each statement to a caller-given function and collecting the server's refusals rather than
 * passing them on.
 */
#include "security/UserPicks.h"

#include "kit/MaskPassword.h"
#include "security/UserStatements.h"
#include "session/DbError.h"
#include "session/Session.h"

namespace {

QString nameClausesOf(const UserPicks &picks)
{
    return BuildNameClauses(picks.firstName, picks.middleName, picks.lastName);
}

}

QString shownUserStatement(const UserPicks &picks)
{
    if (picks.user.isEmpty())
        return QString();
    if (picks.removeMode)
        return dropUserStatement(picks.user);
    return createUserStatement(picks.user, MaskPassword(picks.password), nameClausesOf(picks), true);
}

MaskedStatement buttonUserStatement(const UserPicks &picks)
{
    if (picks.user.isEmpty())
        return {};
    // A drop carries no password, so its run and masked forms are the same text.
    if (picks.removeMode)
        return {dropUserStatement(picks.user), dropUserStatement(picks.user)};
    const QString clauses = nameClausesOf(picks);
    return {createUserStatement(picks.user, picks.password, clauses, false),
            createUserStatement(picks.user, MaskPassword(picks.password), clauses, false)};
}

MaskedStatement alterStatementOf(const UserPicks &picks)
{
    const QString clauses = nameClausesOf(picks);
    return {alterUserStatement(picks.user, picks.password, clauses),
            alterUserStatement(picks.user, MaskPassword(picks.password), clauses)};
}

QStringList grantScriptOf(const UserPicks &picks)
{
    QStringList script;
    if (!picks.permissive || picks.removeMode || picks.user.isEmpty())
        return script;
    for (const QString &table : picks.tables)
        script << tableGrantStatement(table, picks.user, picks.withGrantOption);
    return script;
}

AddOutcome addUser(const UserPicks &picks, const std::function<void(const QString &)> &run)
{
    AddOutcome outcome;
    try {
        // Only DbError is caught here; any other exception from run passes on to the caller, with
        // nothing granted.
        run(buttonUserStatement(picks).run);
    } catch (const DbError &error) {
        outcome.refusals << error.text();
        return outcome;
    }
    outcome.created = true;
    const QString accessGrant = accessGrantStatement(picks.user, picks.withGrantOption);
    try {
        // Restrictive mode runs the access grant as its only grant.
        if (!picks.permissive) {
            run(accessGrant);
            return outcome;
        }
        for (const QString &grant : grantScriptOf(picks))
            run(grant);
        return outcome;
    } catch (const DbError &error) {
        outcome.refusals << error.text();
        // A refused access grant in restrictive mode is recorded and not tried again.
        if (!picks.permissive)
            return outcome;
    }
    // Reached only when a permissive script line was refused. The access grant is tried once, so
    // the new user can still read RDB$USER_PRIVILEGES, and a refusal here is added as a second
    // text.
    try {
        run(accessGrant);
    } catch (const DbError &error) {
        outcome.refusals << error.text();
    }
    return outcome;
}
