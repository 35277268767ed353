/*
 * Turns what the window knows about a finished console run into the texts it shows. The
 * constructor hands a script to script and a single statement to statement, then lets a lost
 * connection replace the strip and sets the transaction note. For a script, scriptLine gives the
 * strip, and scriptReport gives the message: the failing or stopped statement, then one line for
 * each fate listing the statement numbers that had it. For a single statement the strip depends on
 * its kind, and a server error becomes an Error message unless the user stopped the run.
 */
#include "browse/ConsoleOutcome.h"

#include "browse/ConsoleScript.h"
#include "browse/ConsoleStatement.h"
#include "kit/LineBreak.h"

#include <QStringList>
#include <utility>

const QString ConsoleOutcome::AlreadyOpen = QStringLiteral("A transaction is already open \u2014 COMMIT or ROLLBACK it first");
const QString ConsoleOutcome::TransactionOpen = QStringLiteral("Transaction open \u2014 COMMIT or ROLLBACK");

namespace {

using Fate = StatementRun::Fate;
using Kind = StatementRun::Kind;
using Steps = std::vector<StatementRun::Step>;

const QString ConnectionLost = QStringLiteral("The connection was lost: the open transaction was rolled back");

// What the strip says once a transaction statement has run.
QString transactionSaid(Kind kind)
{
    switch (kind) {
    case Kind::StartTransaction:
        return QStringLiteral("Transaction started");
    case Kind::Commit:
        return QStringLiteral("Committed");
    case Kind::CommitRetain:
        return QStringLiteral("Committed; the transaction goes on");
    case Kind::Rollback:
        return QStringLiteral("Rolled back");
    case Kind::RollbackRetain:
        return QStringLiteral("Rolled back; the transaction goes on");
    default:
        return QString();
    }
}

// "statements 1–3, 5"
QString numbers(const std::vector<int> &steps)
{
    QStringList parts;
    // i is moved on inside the loop, to just past the run that j found.
    for (size_t i = 0; i < steps.size();) {
        size_t j = i;
        // Consecutive numbers make one range: zero-based steps {0, 1, 2, 4} give "statements 1–3,
        // 5".
        while (j + 1 < steps.size() && steps[j + 1] == steps[j] + 1)
            ++j;
        parts << (j == i ? QString::number(steps[i] + 1)
                         : QStringLiteral("%1\u2013%2").arg(steps[i] + 1).arg(steps[j] + 1));
        i = j + 1;
    }
    // The word follows the count of steps, not of parts: {0, 1} gives "statements 1–2", {3} gives
    // "statement 4".
    return (steps.size() == 1 ? QStringLiteral("statement ") : QStringLiteral("statements ")) + parts.join(QStringLiteral(", "));
}

QString scriptLine(const Steps &steps, const StatementRun::Outcome &outcome)
{
    const int failed = outcome.failedStep;
    // A failed closing commit is checked first, because every statement ran before it and none of
    // them names the failure.
    if (outcome.endFailed)
        return QStringLiteral("The closing commit failed: nothing of the script's transaction was kept");
    if (outcome.stopped) {
        // A failed step whose fate is Failed had started when the stop came ("Stopped at"); any
        // other fate means it had not run yet ("Stopped before"). The range check covers a
        // failedStep of -1.
        const bool ran = failed >= 0 && failed < int(outcome.fates.size()) && outcome.fates[size_t(failed)] == Fate::Failed;
        return (ran ? QStringLiteral("Stopped at ") : QStringLiteral("Stopped before ")) + console::stepName(steps, failed);
    }
    if (outcome.failed)
        return QStringLiteral("Failed at ") + console::stepName(steps, failed);
    QString line = QStringLiteral("Done: %1 in %2")
                       .arg(steps.size() == 1 ? QStringLiteral("1 statement")
                                              : QStringLiteral("%L1 statements").arg(steps.size()),
                            console::durationText(outcome.elapsed));
    // planRun marks at most one step, the script's last query, so the row count it read is added
    // once.
    for (const StatementRun::Step &step : steps) {
        if (step.showRows) {
            line += QStringLiteral("; the last query read ") + ConsoleOutcome::rows(outcome.rowsRead);
            break;
        }
    }
    return line;
}

QString scriptReport(const Steps &steps, const StatementRun::Outcome &outcome)
{
    QStringList lines;
    if (outcome.endFailed) {
        lines << QStringLiteral("Every statement ran, but committing their work at the end failed:") << outcome.error;
    } else if (outcome.stopped) {
        lines << scriptLine(steps, outcome) + QLatin1Char('.');
    } else {
        const QString name = console::stepName(steps, outcome.failedStep);
        lines << name.left(1).toUpper() + name.mid(1) + QStringLiteral(" failed:") << outcome.error;
    }
    // An empty line sets the per-fate lists apart from the head.
    lines << QString();
    // Fate::Failed has no line here: the head already names that statement.
    const std::pair<Fate, const char *> kinds[] = {{Fate::Committed, "Committed: %1."},
                                                   {Fate::RolledBack, "Rolled back: %1."},
                                                   {Fate::LeftOpen, "In the open transaction, to COMMIT or ROLLBACK: %1."},
                                                   {Fate::NotRun, "Not run: %1."}};
    for (const auto &[fate, text] : kinds) {
        std::vector<int> which;
        for (size_t i = 0; i < outcome.fates.size(); ++i)
            if (outcome.fates[i] == fate)
                which.push_back(int(i));
        if (!which.empty())
            lines << QString::fromLatin1(text).arg(numbers(which));
    }
    return lines.join(LineBreak);
}

}

ConsoleOutcome::ConsoleOutcome(const Facts &facts)
{
    if (facts.script)
        script(facts);
    else
        statement(facts);
    // Whatever strip the run set is replaced, since the lost connection took the open transaction
    // with it.
    if (facts.transactionLost)
        m_strip = ConnectionLost;
    m_transactionNote = facts.transactionOpen ? TransactionOpen : QString();
}

void ConsoleOutcome::statement(const Facts &facts)
{
    const StatementRun::Outcome &outcome = facts.outcome;
    const QString took = console::durationText(outcome.elapsed);
    switch (facts.kind) {
    case Kind::Plan:
        // A plan is taken even when empty; the note tells why the viewer shows nothing.
        if (!outcome.failed && outcome.plan.isEmpty())
            m_strip = QStringLiteral("The server has no plan for this statement");
        m_plan = outcome.plan;
        break;
    case Kind::Query:
        // Only the rows the grid holds are counted, so a failed or stopped fetch is marked as
        // partial.
        if (facts.resultShown)
            m_strip = rows(facts.gridRows)
                      + (outcome.failed || outcome.stopped ? QStringLiteral(" (stopped)") : QString());
        else if (outcome.stopped)
            m_strip = QStringLiteral("Stopped after %1").arg(took);
        break;
    case Kind::Command:
        if (outcome.stopped)
            m_strip = QStringLiteral("Stopped after %1: nothing of the statement was kept").arg(took);
        else if (!outcome.failed)
            m_strip = outcome.rowsAffected < 0 ? QStringLiteral("Done in %1").arg(took)
                                               : QStringLiteral("Done in %1, %2 affected").arg(took, ConsoleOutcome::rows(outcome.rowsAffected));
        break;
    case Kind::StartTransaction:
    case Kind::Commit:
    case Kind::CommitRetain:
    case Kind::Rollback:
    case Kind::RollbackRetain:
        // A failed transaction statement leaves the strip empty; the error goes to the message
        // below.
        if (!outcome.failed)
            m_strip = transactionSaid(facts.kind);
        break;
    }
    // A stop the user asked for is no error; anything else shows the server's text.
    if (outcome.failed && !outcome.stopped) {
        m_message = Message::Error;
        m_messageText = outcome.error;
    }
}

void ConsoleOutcome::script(const Facts &facts)
{
    const StatementRun::Outcome &outcome = facts.outcome;
    m_strip = scriptLine(facts.steps, outcome);
    // A script that did not fail has only its strip.
    if (!outcome.failed)
        return;
    m_messageText = scriptReport(facts.steps, outcome);
    // A stop the user asked for is information, unless the closing commit failed after it.
    m_message = outcome.stopped && !outcome.endFailed ? Message::Information : Message::Error;
}

QString ConsoleOutcome::rows(qint64 count)
{
    // %L groups digits the locale's way; 0 gives "0 rows".
    return count == 1 ? QStringLiteral("1 row") : QStringLiteral("%L1 rows").arg(count);
}

QString ConsoleOutcome::nothingToEnd(bool commit)
{
    return commit ? QStringLiteral("No transaction is open: nothing to commit")
                  : QStringLiteral("No transaction is open: nothing to roll back");
}
