/*
 * Journals each statement a screen runs, together with an undo built from the catalogue. prepare
 * reads the target's state before the statement runs, ran reads it again afterwards and composes
 * the undo, and committed appends the entry to the file. runJournaled and JournaledBatch keep that
 * order of calls. A catalogue read that fails gives a not-derived undo with a reason and never
 * stops the statement.
 */
#include "journal/ChangeJournal.h"

#include "journal/UndoComposer.h"
#include "session/TSQLConnection.h"
#include "session/TransactionRun.h"

#include <QDir>

#include <exception>

namespace {

QString failureText(const std::exception &error)
{
    return QStringLiteral("the catalogue could not be read: ") + QString::fromLocal8Bit(error.what());
}

}

ChangeJournal::Change ChangeJournal::prepare(TSQLConnection &connection, const QString &screen,
                                             const QString &statement, Undo undo) const
{
    Change change;
    change.entry.database = connection.serverAddress();
    change.entry.user = connection.Params.value(QStringLiteral("user_name"));
    change.entry.screen = screen;
    change.entry.statement = statement;
    // When the caller asks for no undo, nothing is read; ran then returns at once because the undo
    // is already NotDerived.
    if (undo == Undo::NotDerived) {
        change.entry.undo = undo::NotDerived;
        return change;
    }
    change.target = changeTargetOf(statement);
    try {
        switch (change.target.kind) {
        case ChangeTarget::NotDerived:
            break;
        // An index statement is resolved to its table, and the target becomes that table. The
        // after-read then compares the whole table. With no such index, the target is reset and
        // only the reason is kept; ran writes that reason as the undo.
        case ChangeTarget::Index: {
            const QString index = change.target.name;
            const QString table = catalog::tableOfIndex(connection, index);
            if (table.isEmpty()) {
                change.target = ChangeTarget();
                change.target.reason = QStringLiteral("there is no index %1").arg(index);
                break;
            }
            change.target.kind = ChangeTarget::Table;
            change.target.name = table;
            change.tableBefore = catalog::readTable(connection, table, false);
            break;
        }
        case ChangeTarget::Table:
            // Grants and triggers are read only for a statement that drops the table. The
            // after-read in ran never asks for them.
            change.tableBefore = catalog::readTable(connection, change.target.name, change.target.dropsTable);
            break;
        case ChangeTarget::Privileges:
            change.privilegesBefore = catalog::readPrivileges(connection, change.target.names);
            break;
        case ChangeTarget::User:
            change.userBefore = catalog::readUser(connection, change.target.name);
            change.privilegesBefore.currentUser = catalog::currentUser(connection);
            break;
        }
    } catch (const std::exception &error) {
        // failedReading makes ran skip its own reads, so the failure text written here stays the
        // undo.
        change.failedReading = true;
        change.entry.undo = undo::notDerived(failureText(error));
    }
    return change;
}

void ChangeJournal::ran(TSQLConnection &connection, Change &change) const
{
    if (change.failedReading || change.entry.undo == undo::NotDerived)
        return;
    try {
        switch (change.target.kind) {
        case ChangeTarget::NotDerived:
        case ChangeTarget::Index:
            change.entry.undo = undo::notDerived(change.target.reason);
            break;
        case ChangeTarget::Table:
            change.entry.undo =
                undo::forTable(change.tableBefore, catalog::readTable(connection, change.target.name, false));
            break;
        case ChangeTarget::Privileges:
            change.entry.undo =
                undo::forPrivileges(change.privilegesBefore, catalog::readPrivileges(connection, change.target.names));
            break;
        // No second read is made for a user; the undo comes from the target, the before-snapshot
        // and the current user read in prepare.
        case ChangeTarget::User:
            change.entry.undo =
                undo::forUser(change.target, change.userBefore, change.privilegesBefore.currentUser);
            break;
        }
    } catch (const std::exception &error) {
        change.entry.undo = undo::notDerived(failureText(error));
    }
}

// The statement has already committed, so a journal write failure goes to the writeFailed callback
// when one is set. Otherwise it is dropped, never thrown.
void ChangeJournal::committed(const Change &change) const
{
    try {
        append({change});
    } catch (const JournalError &error) {
        if (writeFailed)
            writeFailed(error.text());
    }
}

void ChangeJournal::append(const std::vector<Change> &changes) const
{
    const QDateTime now = QDateTime::currentDateTime();
    QList<JournalEntry> entries;
    for (const Change &change : changes) {
        entries.push_back(change.entry);
        // Every entry of one append gets the same time, with the local offset from UTC attached.
        entries.back().time = now.toOffsetFromUtc(now.offsetFromUtc());
    }
    m_file.append(entries);
}

// Each statement is prepared and read back as it runs, but nothing is written until committed().
// If an execute throws, the changes gathered so far are never appended.
void JournaledBatch::run(const QString &statement, const std::function<void()> &execute)
{
    if (!m_journal) {
        execute();
        return;
    }
    ChangeJournal::Change change = m_journal->prepare(m_connection, m_screen, statement);
    execute();
    m_journal->ran(m_connection, change);
    m_changes.push_back(std::move(change));
}

void JournaledBatch::committed() const
{
    for (const ChangeJournal::Change &change : m_changes)
        m_journal->committed(change);
}

QString workingFolderJournalPath()
{
    return QDir::current().filePath(QStringLiteral("Settings/journal.sql"));
}

// The entry is written right after run returns. If run throws, ran and committed are not reached
// and nothing is written.
void runJournaled(const ChangeJournal *journal, TSQLConnection &connection, const QString &screen,
                  const QString &statement, const std::function<void()> &run)
{
    if (!journal) {
        run();
        return;
    }
    ChangeJournal::Change change = journal->prepare(connection, screen, statement);
    run();
    journal->ran(connection, change);
    journal->committed(change);
}

void runJournaledInOneTransaction(const ChangeJournal *journal, TSQLConnection &connection, const QString &screen,
                                  const QStringList &statements)
{
    JournaledBatch batch(journal, connection, screen);
    // If the batch throws, runInOneTransaction does not return normally, so batch.committed() is
    // skipped and no change of the batch is journaled.
    runInOneTransaction(connection, statements, [&](const QString &statement) {
        batch.run(statement, [&] { connection.ExecuteDirect(statement); });
    });
    batch.committed();
}
