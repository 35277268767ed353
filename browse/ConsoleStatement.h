#pragma once

#include <QString>
#include <chrono>

// How the SQL console reads a typed statement.
namespace console {

// The text without leading and trailing characters whose code is at most that
// of the blank (blanks, tabs, line breaks and other control characters).
QString trimStatement(const QString &text);

// True when the first six characters, with a-z upper-cased, are "SELECT".
// Only these six count: "SELECTED" matches, while a leading comment, a
// parenthesis or WITH does not.
bool runsAsQuery(const QString &trimmedText);

// Transaction control typed as isql takes it. SET TRANSACTION starts a
// transaction that later statements run in; COMMIT and ROLLBACK (with WORK,
// RETAIN, a final ";", any letter case) end it. ROLLBACK TO SAVEPOINT and
// the savepoint statements are ordinary statements of the transaction.
enum class TransactionCommand { None, Start, Commit, CommitRetain, Rollback, RollbackRetain };
TransactionCommand transactionCommand(const QString &trimmedText);

// A savepoint statement of the open transaction: SAVEPOINT name, RELEASE
// SAVEPOINT name [ONLY], ROLLBACK [WORK] TO [SAVEPOINT] name. The name as the
// server keeps it: upper-cased (a-z) unless between double quotes.
struct SavepointCommand {
    enum class Kind { None, Set, Release, ReleaseOnly, RollBackTo };
    Kind kind = Kind::None;
    QString name;
};
SavepointCommand savepointCommand(const QString &trimmedText);

// How long a run took: "840 ms" below a second, else "12.3 s".
QString durationText(std::chrono::milliseconds elapsed);

}
