/*
 * Keeps the journal entries for what the SQL console runs. ran prepares each change through the
 * journal and either writes it at once or holds it in m_open. savepoint records, for each name,
 * how many held changes came before it, so a rollback to that name can cut m_open back to that
 * count. committed writes what was held and rolledBack drops it; both forget every savepoint.
 * Errors from append are gathered once per text until takeFailure joins and clears them.
 */
#include "browse/ConsoleJournal.h"

#include "journal/JournalFile.h"
#include "kit/LineBreak.h"

#include <algorithm>

const QString ConsoleJournal::ScreenName = QStringLiteral("TFrmSQL");

void ConsoleJournal::ran(TSQLConnection &connection, const QString &statement, bool committedAtOnce)
{
    // With no journal set nothing is prepared or held, so holdsChanges stays false.
    if (!m_journal)
        return;
    ChangeJournal::Change change =
        m_journal->prepare(connection, ScreenName, statement, ChangeJournal::Undo::NotDerived);
    m_journal->ran(connection, change);
    if (committedAtOnce)
        write({change});
    else
        m_open.push_back(std::move(change));
}

void ConsoleJournal::savepoint(const console::SavepointCommand &command)
{
    using Kind = console::SavepointCommand::Kind;
    const auto named = std::find_if(m_savepoints.begin(), m_savepoints.end(),
                                    [&](const auto &savepoint) { return savepoint.first == command.name; });
    switch (command.kind) {
    case Kind::None:
        break;
    case Kind::Set:
        // A name used again moves the savepoint here.
        if (named != m_savepoints.end())
            m_savepoints.erase(named);
        // The count is the number of changes held now: with 3 held, a later ROLLBACK TO this name
        // keeps those 3 and drops the rest.
        m_savepoints.emplace_back(command.name, m_open.size());
        break;
    case Kind::Release:
        m_savepoints.erase(named, m_savepoints.end()); // the later ones go with it
        break;
    case Kind::ReleaseOnly:
        if (named != m_savepoints.end())
            m_savepoints.erase(named);
        break;
    case Kind::RollBackTo:
        if (named == m_savepoints.end())
            break; // the server refused it
        // std::min makes sure resize only ever shrinks m_open, never pads it with empty changes.
        m_open.resize(std::min(m_open.size(), named->second));
        // The savepoint rolled back to stays, so it can be rolled back to again; only those set
        // after it go.
        m_savepoints.erase(named + 1, m_savepoints.end());
        break;
    }
}

void ConsoleJournal::committed()
{
    std::vector<ChangeJournal::Change> held;
    // m_open is emptied before writing, so the held changes are gone after a commit even when the
    // write fails.
    held.swap(m_open);
    m_savepoints.clear();
    if (!held.empty())
        write(held);
}

void ConsoleJournal::rolledBack()
{
    m_open.clear();
    m_savepoints.clear();
}

QString ConsoleJournal::takeFailure()
{
    const QString failure = m_failures.join(LineBreak);
    m_failures.clear();
    return failure;
}

void ConsoleJournal::write(const std::vector<ChangeJournal::Change> &changes)
{
    try {
        m_journal->append(changes);
    } catch (const JournalError &error) {
        // Each error text is kept once, so a failure that repeats on every commit is told once.
        if (!m_failures.contains(error.text()))
            m_failures << error.text();
    }
}
