#pragma once

#include "browse/ConsoleStatement.h"
#include "journal/ChangeJournal.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class TSQLConnection;

// What the SQL console commits goes into the journal as it ran, with the
// undo "not derived". A statement that committed on its own is written at
// once; one run in the open transaction is held until that transaction ends
// and written only when it commits, so one rolled back (with its transaction,
// or to a savepoint set before it) never is.
//
// Used by the thread that runs the console's statements, or by the window's
// thread while none runs. It shows nothing: what could not be written waits
// in takeFailure for the window to tell.
class ConsoleJournal {
public:
    void setJournal(const ChangeJournal *journal) { m_journal = journal; }

    // A statement that may have changed something has run: committed at once,
    // or into the open transaction.
    void ran(TSQLConnection &connection, const QString &statement, bool committedAtOnce);
    // A savepoint statement of the open transaction has run.
    void savepoint(const console::SavepointCommand &command);
    // The open transaction committed (a RETAIN too): what it held is written.
    void committed();
    // The open transaction rolled back (a RETAIN too), or is gone.
    void rolledBack();
    // Changes are held for the open transaction.
    bool holdsChanges() const { return !m_open.empty(); }
    // Why entries could not be written since the last call; empty when all were.
    QString takeFailure();

    static const QString ScreenName;

private:
    void write(const std::vector<ChangeJournal::Change> &changes);

    const ChangeJournal *m_journal = nullptr;
    std::vector<ChangeJournal::Change> m_open;
    std::vector<std::pair<QString, size_t>> m_savepoints; // name, how many changes came before it
    QStringList m_failures;
};
