#pragma once

#include "journal/CatalogSnapshot.h"
#include "journal/ChangeTarget.h"
#include "journal/JournalFile.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TSQLConnection;

// Every statement the program commits goes into the journal once it has
// committed, with the statement that takes it back. A change is followed in
// three steps:
//   prepare()   before it runs: reads the catalogue of what it touches
//   ran()       once it has run (inside its transaction, if it has one):
//               reads it again and composes the undo from the two
//   committed() once its transaction has committed: appends the entry
// A statement that fails is simply never committed, so never journaled.
// Nothing here stops a change: a catalogue that cannot be read gives the
// undo "-- not derived: why", and a journal that cannot be written is told
// through writeFailed after the change has committed.
class ChangeJournal {
public:
    explicit ChangeJournal(const QString &path) : m_file(path) {}

    enum class Undo {
        Derived,    // composed from the catalogue
        NotDerived, // a statement typed by the user: kept as it ran
    };

    // A change on its way from prepare to committed.
    struct Change {
        JournalEntry entry;
        ChangeTarget target;
        TableSnapshot tableBefore;
        PrivilegeSnapshot privilegesBefore;
        UserSnapshot userBefore;
        bool failedReading = false;
    };

    Change prepare(TSQLConnection &connection, const QString &screen, const QString &statement,
                   Undo undo = Undo::Derived) const;
    void ran(TSQLConnection &connection, Change &change) const;
    void committed(const Change &change) const;
    // Appends changes committed together, in one write; throws JournalError
    // instead of telling writeFailed (for a caller off the window's thread,
    // which tells it from there).
    void append(const std::vector<Change> &changes) const;

    const JournalFile &file() const { return m_file; }
    // Told the reason when an entry could not be written.
    std::function<void(const QString &)> writeFailed;

private:
    JournalFile m_file;
};

// Statements run one after another in one transaction, journaled once it has
// committed: run() follows each statement as it runs, committed() appends
// them all after the commit. A batch whose transaction is rolled back is
// simply dropped. Without a journal it only runs them.
class JournaledBatch {
public:
    JournaledBatch(const ChangeJournal *journal, TSQLConnection &connection, const QString &screen)
        : m_journal(journal), m_connection(connection), m_screen(screen) {}
    // Runs one statement through execute (which throws when it fails).
    void run(const QString &statement, const std::function<void()> &execute);
    void committed() const;

private:
    const ChangeJournal *m_journal;
    TSQLConnection &m_connection;
    QString m_screen;
    std::vector<ChangeJournal::Change> m_changes;
};

// The journal of the working folder: Settings/journal.sql.
QString workingFolderJournalPath();

// Runs one statement that commits on its own (run throws when it fails) and
// journals it when it did. Without a journal it only runs it.
void runJournaled(const ChangeJournal *journal, TSQLConnection &connection, const QString &screen,
                  const QString &statement, const std::function<void()> &run);

// Runs the statements one after another in one transaction on the connection
// and commits it; every statement is journaled as a change of its own (with
// its undo) once the transaction has committed. When one fails, or the
// commit does, all of it is rolled back, nothing is journaled, and the
// failure is thrown on. Without a journal it only runs them.
void runJournaledInOneTransaction(const ChangeJournal *journal, TSQLConnection &connection, const QString &screen,
                                  const QStringList &statements);
