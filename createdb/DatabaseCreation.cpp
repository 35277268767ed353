/*
 * Runs one database creation attempt as a sequence of steps. The constructor either picks the
 * first step or finishes at once. m_next names the step the caller must carry out; the caller
 * hands that step's Outcome to done, which picks the next step through go, fail or finish. Flags
 * about the owner, the placeholder and files left behind collect along the way, so that finish can
 * add lines saying what the attempt changed. After a stop is asked for, go lets only the tidy-up
 * and checking steps through. While a placeholder exists, fail goes on to DropPlaceholder before
 * reporting. finish sets m_next to Done.
 */
#include "createdb/DatabaseCreation.h"

#include "createdb/CreateDbMessages.h"
#include "createdb/CreateDbStatements.h"
#include "createdb/ToolRun.h"
#include "kit/LineBreak.h"
#include "session/Session.h"

using namespace CreateDbMessages;

DatabaseCreation::DatabaseCreation(const CreationRequest &request)
    : m_request(request), m_name(databaseFileName(request.path))
{
    // Before anything is looked at or run: what was typed cannot reach the owner as typed.
    if (const QString refusal = m_request.namedOwner ? gsecRefusal(m_request.owner, m_request.ownerPassword) : QString();
        !refusal.isEmpty())
        finish(notCreatedBecause(refusal));
    else if (!m_request.remote)
        go(Step::CheckNoFile);
    else if (m_request.host.isEmpty())
        finish(hostRequired());
    else if (m_request.namedOwner)
        go(Step::TakeAdminPassword);
    else
        afterAdminPassword();
}

// Only failure and cutShort come from the run, and found is left at its default.
DatabaseCreation::Outcome DatabaseCreation::toolOutcome(const ToolRun &run)
{
    Outcome outcome;
    outcome.failure = run.failure();
    outcome.cutShort = run.cutShort();
    return outcome;
}

DatabaseCreation::Outcome DatabaseCreation::listingOutcome(const ToolRun &run, const QString &owner)
{
    Outcome outcome = toolOutcome(run);
    // A failed run never counts as finding the owner, whatever it printed.
    outcome.found = run.succeeded() && gsecListsUser(run.output(), owner);
    return outcome;
}

DatabaseCreation::Outcome DatabaseCreation::existenceOutcome(const Outcome &waited, const QString &openFailure)
{
    Outcome outcome = waited;
    // found needs both the wait and the open to have no failure. An open failure replaces any
    // failure from the wait.
    outcome.found = waited.failure.isEmpty() && openFailure.isEmpty();
    if (!openFailure.isEmpty())
        outcome.failure = openFailure;
    return outcome;
}

QString DatabaseCreation::administratorPassword() const
{
    // Without a named owner the database is the administrator's, and the
    // password typed for it is the administrator's.
    return m_request.namedOwner ? m_request.adminPassword : m_request.ownerPassword;
}

void DatabaseCreation::go(Step step)
{
    // Only what ends the attempt cleanly, or tells what it made, follows a stop.
    const bool tidyUp = step == Step::DropPlaceholder || step == Step::CheckFileMade || step == Step::RemoveFile
                     || step == Step::CheckOwnerOpens;
    if (m_stopAsked && !tidyUp) {
        fail(stopped(m_name));
        return;
    }
    m_next = step;
}

void DatabaseCreation::done(const Outcome &outcome)
{
    switch (m_next) {
    case Step::CheckNoFile:
        if (outcome.found)
            finish(alreadyExists(m_name));
        else if (m_request.namedOwner)
            go(Step::TakeAdminPassword);
        else
            afterAdminPassword();
        break;
    case Step::TakeAdminPassword:
        // This step ignores the outcome. An empty admin password ends the attempt with the flag
        // set, so the screen can ask for the password.
        if (m_request.adminPassword.isEmpty()) {
            m_wantsAdminPassword = true;
            finish(adminPasswordRequired());
        } else {
            afterAdminPassword();
        }
        break;
    case Step::CheckFileCanBeMade:
        if (!outcome.failure.isEmpty())
            finish(notCreatedBecause(outcome.failure));
        else
            go(m_request.namedOwner ? Step::ListOwner : Step::RunIsql);
        break;
    case Step::CheckNoDatabase:
        if (outcome.found)
            finish(alreadyExists(m_name));
        else
            go(m_request.namedOwner ? Step::MakePlaceholder : Step::RunIsql);
        break;
    case Step::MakePlaceholder:
        if (!outcome.failure.isEmpty()) {
            finish(notCreatedBecause(outcome.failure));
        } else {
            // From here on, fail goes to DropPlaceholder instead of finishing.
            m_placeholder = true;
            go(Step::ListOwner);
        }
        break;
    case Step::ListOwner:
        if (!outcome.failure.isEmpty()) {
            fail(m_stopAsked ? stopped(m_name) : notCreatedBecause(outcome.failure));
        } else if (outcome.found) {
            m_ownerExisted = true;
            afterOwner();
        } else {
            go(Step::AddOwner);
        }
        break;
    case Step::AddOwner:
        if (!outcome.failure.isEmpty()) {
            // A cut-short add may still have stored the owner, and finish then reports that it may
            // have been added.
            m_ownerMayBeAdded = outcome.cutShort;
            fail(m_stopAsked ? stopped(m_name) : notCreatedBecause(outcome.failure));
        } else {
            m_ownerAdded = true;
            afterOwner();
        }
        break;
    case Step::GrantCreate:
        if (!outcome.failure.isEmpty())
            fail(notCreatedBecause(outcome.failure));
        else
            go(Step::DropPlaceholder);
        break;
    case Step::DropPlaceholder:
        // The flag is cleared first, so a fail or finish from here ends the attempt instead of
        // coming back to this step.
        m_placeholder = false;
        if (!outcome.failure.isEmpty())
            m_leftBehind << placeholderKept(outcome.failure);
        // A message left by fail wins over the drop's own result. A drop failure with no pending
        // message still ends the attempt as not created.
        if (!m_pending.isEmpty())
            finish(m_pending);
        else if (!outcome.failure.isEmpty())
            finish(notCreated(m_name));
        else
            go(Step::RunIsql);
        break;
    case Step::RunIsql:
        m_isql = outcome;
        afterIsql();
        break;
    case Step::CheckFileMade:
        // A missing file after a stop is reported as stopped; without a stop, isql's failure, if
        // there was one, is given as the reason.
        if (!outcome.found && m_stopAsked)
            finish(stopped(m_name));
        else if (!outcome.found)
            finish(m_isql.failure.isEmpty() ? notCreated(m_name) : notCreatedBecause(m_isql.failure));
        else if (m_isql.failure.isEmpty())
            finishMade();
        else
            go(Step::RemoveFile); // isql did not end well: whatever it made is not a database to keep
        break;
    case Step::RemoveFile:
        // Whether or not the removal worked, the attempt ends as stopped or with isql's failure,
        // plus a line about the file.
        m_leftBehind << (outcome.failure.isEmpty() ? unfinishedFileRemoved() : unfinishedFileKept(outcome.failure));
        finish(m_stopAsked ? stopped(m_name) : notCreatedBecause(m_isql.failure));
        break;
    case Step::CheckOwnerOpens:
        // If the check fails, the database may still exist, so the message is "may not have been
        // created" plus the reason.
        if (outcome.failure.isEmpty())
            finishMade();
        else
            finish(withDetail(mayNotHaveBeenCreated(m_name), outcome.failure));
        break;
    case Step::Done:
        break;
    }
}

void DatabaseCreation::afterAdminPassword()
{
    if (const QString refusal = requestRefusal(); !refusal.isEmpty())
        finish(notCreatedBecause(refusal));
    else
        go(m_request.remote ? Step::CheckNoDatabase : Step::CheckFileCanBeMade);
}

void DatabaseCreation::afterOwner()
{
    go(m_request.remote ? Step::GrantCreate : Step::RunIsql);
}

void DatabaseCreation::afterIsql()
{
    // A local run is judged by checking the file. A remote run that was cut short is reported as
    // uncertain, a remote failure as not created, and a clean remote run is checked by opening the
    // database as the owner.
    if (!m_request.remote) {
        go(Step::CheckFileMade);
    } else if (m_isql.cutShort) {
        // The server may have gone on and made it.
        finish(withDetail(mayNotHaveBeenCreated(m_name), m_isql.failure));
    } else if (!m_isql.failure.isEmpty()) {
        finish(notCreatedBecause(m_isql.failure));
    } else {
        go(Step::CheckOwnerOpens);
    }
}

void DatabaseCreation::fail(const QString &message)
{
    // The message waits in m_pending until DropPlaceholder has run, and that step then reports it.
    if (m_placeholder) {
        m_pending = message;
        m_next = Step::DropPlaceholder;
    } else {
        finish(message);
    }
}

void DatabaseCreation::finish(const QString &message, bool made)
{
    QStringList lines{message};
    if (m_ownerExisted)
        lines << ownerExists(m_request.owner);
    // "Was added and stays" is only said when no database was made. For example, if the owner was
    // added but GrantCreate then fails, the report ends with that owner line.
    if (m_ownerAdded && !made)
        lines << ownerAdded(m_request.owner);
    if (m_ownerMayBeAdded)
        lines << ownerMayHaveBeenAdded(m_request.owner);
    // Lines about a placeholder or a file left behind come last, after the owner lines.
    lines << m_leftBehind;
    m_report = lines.join(LineBreak);
    m_next = Step::Done;
}

void DatabaseCreation::finishMade()
{
    // An owner known before keeps its password: saying only "successfully
    // created" would promise that the typed one opens the database.
    finish(m_ownerExisted ? wasCreated(m_name) : created(m_name), true);
}

QString DatabaseCreation::notCreatedBecause(const QString &failure) const
{
    return withDetail(notCreated(m_name), failure);
}

QString DatabaseCreation::requestRefusal() const
{
    // isql is needed by every attempt, and gsec only by an attempt with a named owner. The isql
    // check comes first, so its message wins when both tools are missing.
    if (!m_request.hasIsql)
        return QStringLiteral("There is no isql-fb or isql program in %1.").arg(m_request.toolsFolder);
    if (m_request.namedOwner && !m_request.hasGsec)
        return QStringLiteral("There is no gsec program in %1.").arg(m_request.toolsFolder);
    return QString();
}
