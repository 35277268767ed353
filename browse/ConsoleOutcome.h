#pragma once

#include "browse/StatementRun.h"

#include <QString>
#include <vector>

// How a run of the SQL console ended, as the window tells it: the line in
// the strip, the note on the open transaction, the message shown after it
// (the server's text; for a script, which statement failed or was stopped,
// and what of its work was committed, rolled back, left open or not run),
// and a plan to show. The window only maps these to its controls.
class ConsoleOutcome {
public:
    // What the window knows once a run has finished.
    struct Facts {
        StatementRun::Kind kind = StatementRun::Kind::Command; // a single statement's
        bool script = false;
        std::vector<StatementRun::Step> steps;
        StatementRun::Outcome outcome;
        bool resultShown = false;     // a query's header reached the grid
        qint64 gridRows = 0;          // the rows the grid holds then
        bool transactionOpen = false; // a typed transaction is open after the run
        bool transactionLost = false; // it was, and went with its connection
    };
    enum class Message { None, Information, Error };

    explicit ConsoleOutcome(const Facts &facts);

    QString strip() const { return m_strip; }
    QString transactionNote() const { return m_transactionNote; }
    Message message() const { return m_message; }
    QString messageText() const { return m_messageText; }
    // The plan to show in the viewer; empty: none.
    QString plan() const { return m_plan; }

    // "1 row", "12 rows"
    static QString rows(qint64 count);
    // Said instead of running a transaction statement that has nothing to act on.
    static QString nothingToEnd(bool commit);
    static const QString AlreadyOpen;
    static const QString TransactionOpen;

private:
    void statement(const Facts &facts);
    void script(const Facts &facts);

    QString m_strip;
    QString m_transactionNote;
    Message m_message = Message::None;
    QString m_messageText;
    QString m_plan;
};
