// What the SQL console says once a run has ended: the strip, the note on the
// open transaction, the message and its report, decided without a window.
#include "browse/ConsoleOutcome.h"

#include <QtTest>

namespace {

using Facts = ConsoleOutcome::Facts;
using Fate = StatementRun::Fate;
using Kind = StatementRun::Kind;
using Message = ConsoleOutcome::Message;

// The facts of one statement of the given kind that did not fail. The 840 ms default is why the
// command strips read "Done in 840 ms".
Facts statement(Kind kind, qint64 elapsedMs = 840)
{
    Facts facts;
    facts.kind = kind;
    facts.outcome.elapsed = std::chrono::milliseconds(elapsedMs);
    return facts;
}

// Takes the facts by value and returns a failed copy, so one base such as rows can feed several
// data rows. stopped tells a stop apart from a failure.
Facts failed(Facts facts, const QString &error, bool stopped = false)
{
    facts.outcome.failed = true;
    facts.outcome.stopped = stopped;
    facts.outcome.error = error;
    return facts;
}

// A script whose statements begin on these lines, each with its fate.
Facts script(const std::vector<int> &lines, const std::vector<Fate> &fates, qint64 elapsedMs = 1200)
{
    // Only each step's line is set, and every caller passes as many fates as lines.
    Facts facts;
    facts.script = true;
    for (int line : lines) {
        StatementRun::Step step;
        step.line = line;
        facts.steps.push_back(step);
    }
    facts.outcome.fates = fates;
    facts.outcome.elapsed = std::chrono::milliseconds(elapsedMs);
    return facts;
}

// step is zero-based: a failedStep of 4 is reported as statement 5, with its line taken from the
// fifth entry of steps.
Facts scriptFailedAt(Facts facts, int step, const QString &error, bool stopped = false)
{
    facts = failed(std::move(facts), error, stopped);
    facts.outcome.failedStep = step;
    return facts;
}

// The note expected whenever the transaction stays open. The text holds a non-ASCII dash, hence
// fromUtf8.
const QString Open = QString::fromUtf8("Transaction open \u2014 COMMIT or ROLLBACK");
// The strip expected whenever transactionLost is set; it takes the place of any other strip text.
const QString Lost = "The connection was lost: the open transaction was rolled back";

}

class ConsoleOutcomeTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the expected strip, transaction note, message kind, message text and plan; an
    // empty string means that part shows nothing.
    void saysHowTheRunEnded_data()
    {
        QTest::addColumn<Facts>("facts");
        QTest::addColumn<QString>("strip");
        QTest::addColumn<QString>("note");
        QTest::addColumn<Message>("message");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plan");

        // rows is a shown query result of 12 grid rows, copied as the base of the next four rows.
        Facts rows = statement(Kind::Query);
        rows.resultShown = true;
        rows.gridRows = 12;
        QTest::newRow("a query's rows counted") << rows << "12 rows" << "" << Message::None << "" << "";
        Facts one = rows;
        one.gridRows = 1;
        QTest::newRow("a query's one row") << one << "1 row" << "" << Message::None << "" << "";
        // Once a result is shown, a stop and a failure both keep the counted rows with
        // "(stopped)"; only the failure adds an Error message.
        QTest::newRow("a query stopped while its rows load keeps them")
            << failed(rows, "cancelled", true) << "12 rows (stopped)" << "" << Message::None << "" << "";
        QTest::newRow("a query failing while its rows load keeps them and says why")
            << failed(rows, "connection lost") << "12 rows (stopped)" << "" << Message::Error << "connection lost" << "";
        // With no shown result a stop reports its time, and 2500 ms reads as 2.5 s.
        QTest::newRow("a query stopped before its first row")
            << failed(statement(Kind::Query, 2500), "cancelled", true) << "Stopped after 2.5 s" << "" << Message::None
            << "" << "";
        // A refused query with no rows leaves the strip empty and carries the server's text in the
        // message.
        QTest::newRow("a query the server refused leaves the strip empty")
            << failed(statement(Kind::Query), "Table unknown") << "" << "" << Message::Error << "Table unknown" << "";

        Facts changed = statement(Kind::Command);
        // rowsAffected picks the wording: 3 gives "rows", 1 gives the singular, and -1 leaves the
        // count out.
        changed.outcome.rowsAffected = 3;
        QTest::newRow("a command's rows") << changed << "Done in 840 ms, 3 rows affected" << "" << Message::None << ""
                                          << "";
        changed.outcome.rowsAffected = 1;
        QTest::newRow("one row") << changed << "Done in 840 ms, 1 row affected" << "" << Message::None << "" << "";
        changed.outcome.rowsAffected = -1;
        QTest::newRow("DDL counts no rows") << changed << "Done in 840 ms" << "" << Message::None << "" << "";
        // A stopped command reports its time (1200 ms as 1.2 s) and that nothing was kept, with no
        // message.
        QTest::newRow("a stopped command is undone, and that is no error")
            << failed(statement(Kind::Command, 1200), "cancelled", true)
            << "Stopped after 1.2 s: nothing of the statement was kept" << "" << Message::None << "" << "";
        QTest::newRow("a failing command") << failed(statement(Kind::Command), "violation") << "" << ""
                                           << Message::Error << "violation" << "";
        // transactionLost replaces the strip with Lost, while the message still carries the error.
        Facts lost = failed(statement(Kind::Command), "connection shutdown");
        lost.transactionLost = true;
        QTest::newRow("the connection lost with the open transaction")
            << lost << Lost << "" << Message::Error << "connection shutdown" << "";

        Facts plan = statement(Kind::Plan);
        // A plan text goes only to plan() and the strip stays empty; without one the strip says
        // the server has no plan.
        plan.outcome.plan = "PLAN (T INDEX (T_NAME))";
        QTest::newRow("a plan goes to the viewer") << plan << "" << "" << Message::None << ""
                                                   << "PLAN (T INDEX (T_NAME))";
        QTest::newRow("DDL has no plan") << statement(Kind::Plan) << "The server has no plan for this statement" << ""
                                         << Message::None << "" << "";
        QTest::newRow("a plan the server refused") << failed(statement(Kind::Plan), "Token unknown") << "" << ""
                                                   << Message::Error << "Token unknown" << "";

        // transactionOpen brings the Open note. A commit without it has none, and a failed commit
        // that leaves the transaction open shows both the note and the error.
        Facts started = statement(Kind::StartTransaction);
        started.transactionOpen = true;
        QTest::newRow("a transaction started") << started << "Transaction started" << Open << Message::None << "" << "";
        QTest::newRow("committed") << statement(Kind::Commit) << "Committed" << "" << Message::None << "" << "";
        Facts retained = statement(Kind::CommitRetain);
        retained.transactionOpen = true;
        QTest::newRow("commit retain keeps the transaction")
            << retained << "Committed; the transaction goes on" << Open << Message::None << "" << "";
        Facts refused = failed(statement(Kind::Commit), "violation of FOREIGN KEY");
        refused.transactionOpen = true;
        QTest::newRow("a failing commit leaves the transaction open")
            << refused << "" << Open << Message::Error << "violation of FOREIGN KEY" << "";

        // A script strip counts the statements and gives the time, 1200 ms as 1.2 s. The rows read
        // are added only because the last step shows rows.
        Facts done = script({1, 2, 4}, {Fate::Committed, Fate::Committed, Fate::Committed});
        done.steps.back().showRows = true;
        done.outcome.rowsRead = 2;
        QTest::newRow("a script run through, the last query's rows counted")
            << done << "Done: 3 statements in 1.2 s; the last query read 2 rows" << "" << Message::None << "" << "";
        // 5 ms stays in milliseconds, and one statement takes the singular.
        QTest::newRow("a script of one statement without a query")
            << script({3}, {Fate::Committed}, 5) << "Done: 1 statement in 5 ms" << "" << Message::None << "" << "";
        // failedStep 4 is the fifth of seven steps, whose line is 6. The report then groups the
        // other steps by fate into ranges: 1–2 and 4 committed, 3 rolled back, 6–7 not run. The
        // failed step itself is in no group.
        QTest::newRow("a failure in the middle: which statement, and the fate of each")
            << scriptFailedAt(script({1, 2, 3, 4, 6, 8, 9}, {Fate::Committed, Fate::Committed, Fate::RolledBack,
                                                              Fate::Committed, Fate::Failed, Fate::NotRun, Fate::NotRun}),
                              4, "Table unknown\r\nNOSUCH")
            << "Failed at statement 5 of 7 (line 6)" << "" << Message::Error
            << QString::fromUtf8("Statement 5 of 7 (line 6) failed:\r\nTable unknown\r\nNOSUCH\r\n\r\n"
                                 "Committed: statements 1\u20132, 4.\r\nRolled back: statement 3.\r\n"
                                 "Not run: statements 6\u20137.")
            << "";
        // With stopped set, the message becomes Information and opens with the stop; the error
        // text does not appear.
        QTest::newRow("stopped inside a statement: told, not an error")
            << scriptFailedAt(script({1, 2, 3, 4, 5},
                                     {Fate::Committed, Fate::Committed, Fate::RolledBack, Fate::Failed, Fate::NotRun}),
                              3, "cancelled", true)
            << "Stopped at statement 4 of 5 (line 4)" << "" << Message::Information
            << QString::fromUtf8("Stopped at statement 4 of 5 (line 4).\r\n\r\nCommitted: statements 1\u20132.\r\n"
                                 "Rolled back: statement 3.\r\nNot run: statement 5.")
            << "";
        // The error is empty and the failed step's fate is NotRun, and the strip says "before"
        // rather than "at". That step is listed among the statements not run.
        QTest::newRow("stopped between two statements")
            << scriptFailedAt(script({1, 2, 3}, {Fate::Committed, Fate::NotRun, Fate::NotRun}), 1, "", true)
            << "Stopped before statement 2 of 3 (line 2)" << "" << Message::Information
            << "Stopped before statement 2 of 3 (line 2).\r\n\r\nCommitted: statement 1.\r\nNot run: statements 2\u20133."
            << "";
        // LeftOpen steps are listed as work to COMMIT or ROLLBACK, and transactionOpen adds the
        // Open note to the failure.
        Facts leftOpen = scriptFailedAt(script({1, 2, 3}, {Fate::LeftOpen, Fate::Failed, Fate::NotRun}), 1,
                                        "A transaction is already open");
        leftOpen.transactionOpen = true;
        QTest::newRow("work left in the open transaction")
            << leftOpen << "Failed at statement 2 of 3 (line 2)" << Open << Message::Error
            << "Statement 2 of 3 (line 2) failed:\r\nA transaction is already open\r\n\r\n"
               "In the open transaction, to COMMIT or ROLLBACK: statement 1.\r\nNot run: statement 3."
            << "";
        // endFailed with no failedStep puts the failure on the closing commit, so the report names
        // no statement. Its steps are numbered by position, statements 1–2, though their lines are
        // 2 and 3.
        Facts endFailed = failed(script({2, 3}, {Fate::RolledBack, Fate::RolledBack}), "NAME");
        endFailed.outcome.endFailed = true;
        QTest::newRow("the closing commit failed")
            << endFailed << "The closing commit failed: nothing of the script's transaction was kept" << ""
            << Message::Error
            << QString::fromUtf8("Every statement ran, but committing their work at the end failed:\r\nNAME\r\n\r\n"
                                 "Rolled back: statements 1\u20132.")
            << "";
        // In a script too, transactionLost turns the strip to Lost, while the report keeps the
        // failed statement and the fates.
        Facts scriptLost = scriptFailedAt(script({1, 2}, {Fate::RolledBack, Fate::Failed}), 1, "connection shutdown");
        scriptLost.transactionLost = true;
        QTest::newRow("a script losing the connection says so in the strip")
            << scriptLost << Lost << "" << Message::Error
            << "Statement 2 of 2 (line 2) failed:\r\nconnection shutdown\r\n\r\nRolled back: statement 1." << "";
    }
    void saysHowTheRunEnded()
    {
        QFETCH(Facts, facts);
        QFETCH(QString, strip);
        QFETCH(QString, note);
        QFETCH(Message, message);
        QFETCH(QString, text);
        QFETCH(QString, plan);
        // The outcome is worked out from the facts alone, and each of its five accessors is
        // compared with its column.
        const ConsoleOutcome outcome(facts);
        QCOMPARE(outcome.strip(), strip);
        QCOMPARE(outcome.transactionNote(), note);
        QCOMPARE(outcome.message(), message);
        QCOMPARE(outcome.messageText(), text);
        QCOMPARE(outcome.plan(), plan);
    }
};

QTEST_GUILESS_MAIN(ConsoleOutcomeTest)
#include "tst_consoleoutcome.moc"
