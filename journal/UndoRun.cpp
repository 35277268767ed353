/*
 * Builds undo scripts from picked journal entries and runs them. undoScript joins each entry's
 * stored undo text behind a comment heading, walking the oldest-first list backwards.
 * runUndoScript splits a script back into statements, cuts the heading comments off each one, and
 * hands the list to runJournaledInOneTransaction.
 */
#include "journal/UndoRun.h"

#include "journal/ChangeJournal.h"
#include "session/SqlTokens.h"
#include "session/TSQLConnection.h"

QString undoScript(const QList<JournalEntry> &picked)
{
    QStringList parts;
    for (auto it = picked.crbegin(); it != picked.crend(); ++it) {
        const JournalEntry &entry = *it;
        // Only the first line of the original statement goes into the heading, so a statement
        // spread over several lines still gives a one-line comment.
        const QString firstLine = entry.statement.section(QLatin1Char('\n'), 0, 0).trimmed();
        parts << QStringLiteral("-- undo of %1 %2: %3")
                     .arg(entry.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), entry.screen, firstLine)
                + QLatin1Char('\n') + entry.undo;
    }
    return parts.join(QStringLiteral("\n\n"));
}

QList<JournalEntry> withoutUndo(const QList<JournalEntry> &entries)
{
    QList<JournalEntry> found;
    for (const JournalEntry &entry : entries) {
        // An entry counts as having no undo when splitting its undo text yields no statement at
        // all, as with an undo made only of comment lines.
        if (splitSqlStatements(entry.undo).isEmpty())
            found << entry;
    }
    return found;
}

void runUndoScript(TSQLConnection &connection, const ChangeJournal *journal, const QString &screen,
                   const QString &script)
{
    QStringList statements;
    for (const QString &statement : splitSqlStatements(script)) {
        // Without the comments above it, which say what it takes back.
        statements << statement.mid(sqlTokens(statement).first().start);
    }
    runJournaledInOneTransaction(journal, connection, screen, statements);
}
