// How the console reads typed text as isql reads a script, and what it plans
// to run. The reading cases were checked against isql-fb 3.0 (-i script).
#include "browse/ConsoleScript.h"
#include "browse/ConsoleStatement.h"
#include "browse/ScriptReader.h"

#include <QtTest>

namespace {

// "line: text" per statement; "(open)" marks text the script ended in.
QStringList read(const QString &text)
{
    QStringList found;
    // Each statement becomes its starting line and its text without the terminator; one the script
    // ended inside gets the "(open)" suffix.
    for (const console::ScriptStatement &statement : console::readScript(text).statements)
        found << QStringLiteral("%1: %2%3").arg(statement.line).arg(statement.text,
                                                                    statement.terminated ? "" : " (open)");
    return found;
}

// Names each kind as the plan expectations spell it; a value outside the switch gives an empty
// name.
QString kindName(StatementRun::Kind kind)
{
    switch (kind) {
    case StatementRun::Kind::Query:
        return "query";
    case StatementRun::Kind::Command:
        return "command";
    case StatementRun::Kind::StartTransaction:
        return "start";
    case StatementRun::Kind::Commit:
        return "commit";
    case StatementRun::Kind::CommitRetain:
        return "commit retain";
    case StatementRun::Kind::Rollback:
        return "rollback";
    case StatementRun::Kind::RollbackRetain:
        return "rollback retain";
    case StatementRun::Kind::Plan:
        return "plan";
    }
    return {};
}

}

class ConsoleScriptTest : public QObject {
    Q_OBJECT

private slots:
    void readsStatementsAsIsqlDoes_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("two on one line") << "SELECT 1 FROM RDB$DATABASE;SELECT 2 FROM RDB$DATABASE;"
                                         << QStringList{"1: SELECT 1 FROM RDB$DATABASE", "1: SELECT 2 FROM RDB$DATABASE"};
        QTest::newRow("terminator on a line of its own") << "UPDATE T\n  SET A = 1\n;\nDELETE FROM T;"
                                                         << QStringList{"1: UPDATE T\n  SET A = 1", "4: DELETE FROM T"};
        // A semicolon inside a string literal or a quoted name is text, and a doubled quote keeps
        // the literal or name open.
        QTest::newRow("semicolon in a string, doubled quote")
            << "SELECT 'it''s;' FROM RDB$DATABASE;X;" << QStringList{"1: SELECT 'it''s;' FROM RDB$DATABASE", "1: X"};
        QTest::newRow("semicolon in a quoted name") << "SELECT \"A\"\"B;\" FROM V;X;"
                                                    << QStringList{"1: SELECT \"A\"\"B;\" FROM V", "1: X"};
        // A q-string ends only at its closing bracket followed by a quote, so the lone quote after
        // b does not end it.
        QTest::newRow("semicolon in a q-string") << "SELECT q'{a;b'c}' FROM RDB$DATABASE;X;"
                                                 << QStringList{"1: SELECT q'{a;b'c}' FROM RDB$DATABASE", "1: X"};
        // q opens a q-string only at the start of a word; in aq'x;' the quote opens an ordinary
        // literal, which holds the semicolon.
        QTest::newRow("a q inside a word opens nothing") << "SELECT aq'x;' FROM T;X;"
                                                         << QStringList{"1: SELECT aq'x;' FROM T", "1: X"};
        QTest::newRow("line comment after code")
            << "SELECT 1 FROM RDB$DATABASE -- hi; there\n;X;"
            << QStringList{"1: SELECT 1 FROM RDB$DATABASE -- hi; there", "2: X"};
        QTest::newRow("comments before a statement belong to none")
            << "A;\n-- a comment; with a semicolon\n/* block ; comment\n  spanning */ B;"
            << QStringList{"1: A", "4: B"};
        QTest::newRow("block comments do not nest") << "SELECT 2 /* a /* b */ FROM T;X;"
                                                    << QStringList{"1: SELECT 2 /* a /* b */ FROM T", "1: X"};
        QTest::newRow("empty statements skipped") << "A;;\n;B;" << QStringList{"1: A", "2: B"};
        QTest::newRow("crlf line ends") << "A;\r\n\r\nB\r\n  C;\r\n" << QStringList{"1: A", "3: B\r\n  C"};
        // SET TERM is itself read as a statement and sets the terminator for what follows. Within
        // the ^ section, semicolons are text even in a comment, and each SET TERM's text stops
        // before the terminator it was written with.
        QTest::newRow("procedure body between SET TERM")
            << "SET TERM ^ ;\nCREATE PROCEDURE P RETURNS (R INT) AS\nBEGIN\n  R = 1; -- a ; here\n  SUSPEND;\nEND^\n"
               "SET TERM ; ^\nSELECT R FROM P;"
            << QStringList{"1: SET TERM ^",
                           "2: CREATE PROCEDURE P RETURNS (R INT) AS\nBEGIN\n  R = 1; -- a ; here\n  SUSPEND;\nEND",
                           "7: SET TERM ;", "8: SELECT R FROM P"};
        // SET TERM may be lower case and written right against its terminator, and !! shows that a
        // terminator may be longer than one character.
        QTest::newRow("SET TERM written tight, lower case") << "set term !!;\nA; B!!\nset term ;!!\nC;"
                                                            << QStringList{"1: set term !!", "2: A; B",
                                                                           "3: set term ;", "4: C"};
        // The new terminator may stand on a later line than SET TERM.
        QTest::newRow("SET TERM across lines") << "SET   term\n ^ ;\nA;B^" << QStringList{"1: SET   term\n ^", "3: A;B"};
        // A SET TERM inside a comment changes nothing, so A and B both end at ;.
        QTest::newRow("SET TERM in a comment is no command") << "-- SET TERM ^ ;\nA;B;" << QStringList{"2: A", "2: B"};
        // Text after the last terminator is kept as an open statement.
        QTest::newRow("last statement without terminator")
            << "A;\nSELECT 'last' FROM RDB$DATABASE" << QStringList{"1: A", "2: SELECT 'last' FROM RDB$DATABASE (open)"};
        // An unclosed string runs to the end and swallows every later terminator, leaving one open
        // statement.
        QTest::newRow("string open at the end") << "A;\nSELECT 'abc;\n FROM T;"
                                                << QStringList{"1: A", "2: SELECT 'abc;\n FROM T; (open)"};
        // An unclosed comment gives no statement.
        QTest::newRow("comment open at the end is nothing") << "A;\n/* open comment" << QStringList{"1: A"};
        // Beyond isql, which needs SET TERM for these.
        QTest::newRow("EXECUTE BLOCK typed without SET TERM")
            << "EXECUTE BLOCK AS DECLARE I INT = 0; BEGIN WHILE (I < 3) DO BEGIN I = I + 1; END END;\nA;"
            << QStringList{"1: EXECUTE BLOCK AS DECLARE I INT = 0; BEGIN WHILE (I < 3) DO BEGIN I = I + 1; END END",
                           "2: A"};
        // CASE ... END is matched as well, so its END does not close the body early.
        QTest::newRow("CASE ... END inside a procedure body")
            << "create procedure P returns (R int) as begin R = case when 1 = 1 then 1 end; suspend; end;A;"
            << QStringList{"1: create procedure P returns (R int) as begin R = case when 1 = 1 then 1 end; suspend; end",
                           "1: A"};
        // An INACTIVE trigger alteration has no AS, so the first ; ends it.
        QTest::newRow("a trigger switched off has no body") << "ALTER TRIGGER T INACTIVE;A;"
                                                            << QStringList{"1: ALTER TRIGGER T INACTIVE", "1: A"};
        // AS starts a body only outside parentheses, so CAST(1 AS INT) leaves the statement to end
        // at its ;.
        QTest::newRow("AS inside parentheses starts no body")
            << "CREATE FUNCTION F (A INT = CAST(1 AS INT)) RETURNS INT EXTERNAL NAME 'm!f' ENGINE UDR;A;"
            << QStringList{"1: CREATE FUNCTION F (A INT = CAST(1 AS INT)) RETURNS INT EXTERNAL NAME 'm!f' ENGINE UDR",
                           "1: A"};
        QTest::newRow("one statement, no terminator") << "select 1 from rdb$database" << QStringList{"1: select 1 from rdb$database (open)"};
    }
    void readsStatementsAsIsqlDoes()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QCOMPARE(read(script), statements);
    }

    // What Plan shows: the statement the caret stands in.
    void planTakesTheStatementAtTheCaret_data()
    {
        // A | in each text marks the caret; the test removes it and passes its index.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("statement");
        QTest::newRow("one statement") << "SELECT * FROM T|" << "SELECT * FROM T";
        QTest::newRow("caret in the second") << "SELECT A FROM T;\nSELECT B| FROM T;" << "SELECT B FROM T";
        // A caret right after a terminator still belongs to the statement that terminator ends.
        QTest::newRow("caret after a terminator") << "SELECT A FROM T;|\nSELECT B FROM T;" << "SELECT A FROM T";
        // A caret before any statement takes the first one.
        QTest::newRow("caret before the first") << "  |\n SELECT A FROM T; SELECT B FROM T;" << "SELECT A FROM T";
        // SET TERM is never the statement shown, so the one after it is given.
        QTest::newRow("SET TERM gives the next") << "|SET TERM ^ ;\nSELECT A FROM T^" << "SELECT A FROM T";
        // Text with no statement gives the empty string.
        QTest::newRow("nothing") << "-- only a comment|" << "";
    }
    void planTakesTheStatementAtTheCaret()
    {
        QFETCH(QString, text);
        QFETCH(QString, statement);
        // remove changes text in place, so the caret index is taken first and then refers to the
        // text without the marker.
        const qsizetype caret = text.indexOf('|');
        QCOMPARE(console::statementForPlan(text.remove(caret, 1), caret), statement);
    }

    // Steps as "kind line", with "autoddl" and "rows" where they hold; or the refusal.
    void plansWhatRuns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("refusal"); // the start of it
        // A single statement is no script: steps stays empty and plan.script is false.
        QTest::newRow("one statement runs as typed") << "UPDATE T SET A = 1;" << QStringList{} << "";
        // In a script each statement is a step: commands get autoddl, queries do not, and only the
        // last query shows rows.
        QTest::newRow("last query alone shows its rows, DDL commits at once")
            << "SELECT 1 FROM T;\nCREATE TABLE U (A INT);\nINSERT INTO U VALUES (1);\nSELECT 2 FROM U;"
            << QStringList{"query 1", "command 2 autoddl", "command 3 autoddl", "query 4 rows"} << "";
        // The SET AUTODDL forms are no steps. After OFF, CREATE lacks autoddl; after SET AUTO ON,
        // DROP has it; and the bare SET AUTODDL turns it off again.
        QTest::newRow("AUTODDL off and on again, and toggled")
            << "SET AUTODDL OFF;\nCREATE TABLE U (A INT);\nSET AUTO ON;\nDROP TABLE U;\nSET AUTODDL;\nDROP TABLE V;"
            << QStringList{"command 2", "command 4 autoddl", "command 6"} << "";
        // SET TRANSACTION becomes a start step, and COMMIT WORK, ROLLBACK RETAIN and commit retain
        // map to their kinds without autoddl.
        QTest::newRow("transaction control")
            << "SET TRANSACTION SNAPSHOT;\nINSERT INTO T VALUES (1);\nCOMMIT WORK;\nROLLBACK RETAIN;\ncommit retain;"
            << QStringList{"start 1", "command 2 autoddl", "commit 3", "rollback retain 4", "commit retain 5"} << "";
        // SET NAMES and SET SQL DIALECT 3 give no step, and the one step left is still reported as
        // a script.
        QTest::newRow("names and dialect 3 are the console's own")
            << "SET NAMES WIN1252;\nSET SQL DIALECT 3;\nDELETE FROM T;" << QStringList{"command 3 autoddl"} << "";
        // A refusal is matched by its start; in a script it leads with "Line n:", the line where
        // the refused statement begins.
        QTest::newRow("a parameter") << "DELETE FROM T WHERE A = ?" << QStringList{} << "The statement has a parameter (?)";
        // A ? inside a string or a comment is no parameter.
        QTest::newRow("a question mark in a string is none")
            << "DELETE FROM T WHERE A = '?' -- why?" << QStringList{} << "";
        QTest::newRow("a parameter in the third line of a script")
            << "A;\nB;\nDELETE FROM T\n WHERE A = ?;" << QStringList{} << "Line 3: The statement has a parameter (?)";
        QTest::newRow("create database") << "create database '/tmp/x.fdb'" << QStringList{} << "CREATE DATABASE does not run";
        QTest::newRow("create database after a comment in a script")
            << "SET SQL DIALECT 3;\n/* new */ CREATE DATABASE 'x';" << QStringList{} << "Line 2: CREATE DATABASE does not run";
        QTest::newRow("drop database") << "DROP DATABASE" << QStringList{} << "DROP DATABASE does not run";
        QTest::newRow("connect") << "CONNECT 'x.fdb' USER 'A' PASSWORD 'b'" << QStringList{} << "CONNECT is a command of isql";
        QTest::newRow("an isql output setting") << "SET LIST ON;\nSELECT 1 FROM T;" << QStringList{}
                                                << "Line 1: SET LIST is a command of isql";
        QTest::newRow("show") << "show tables" << QStringList{} << "SHOW is a command of isql";
        // SET GENERATOR goes to the server as a command, unlike the isql settings that are
        // refused.
        QTest::newRow("set generator is the server's") << "SET GENERATOR G TO 5;\nA;"
                                                       << QStringList{"command 1 autoddl", "command 2 autoddl"} << "";
        QTest::newRow("another dialect") << "SET SQL DIALECT 1;\nA;" << QStringList{} << "Line 1: The console speaks SQL dialect 3";
        // A script's unterminated last statement is refused, though a single statement without a
        // terminator runs.
        QTest::newRow("script ending without terminator")
            << "A;\nB;\nSELECT 1\n FROM T" << QStringList{} << "Line 3: the statement has no terminator (;) at its end";
        // A script that ends with the terminator still changed is refused, and the refusal names
        // the terminator in use.
        QTest::newRow("terminator left changed at the end")
            << "SET TERM ^ ;\nEXECUTE BLOCK AS BEGIN END;" << QStringList{} << "Line 2: the statement has no terminator (^)";
        QTest::newRow("SET TERM without a terminator") << "SET TERM;\nA;" << QStringList{} << "Line 1: SET TERM needs";
    }
    void plansWhatRuns()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, steps);
        QFETCH(QString, refusal);
        const console::RunPlan plan = console::planRun(text);
        // With a refusal expected, only its prefix is checked and the step checks are skipped;
        // otherwise plan.refusal must be empty.
        QVERIFY2(refusal.isEmpty() ? plan.refusal.isEmpty() : plan.refusal.startsWith(refusal),
                 qPrintable("refused: " + plan.refusal));
        if (!refusal.isEmpty())
            return;
        QCOMPARE(plan.script, !steps.isEmpty());
        QStringList found;
        for (const StatementRun::Step &step : plan.steps)
            found << (kindName(step.kind) + " " + QString::number(step.line) + (step.ddlAtOnce ? " autoddl" : "")
                      + (step.showRows ? " rows" : ""));
        QCOMPARE(found, steps);
    }

    // The savepoints the journal follows, named as the server keeps them.
    void readsSavepointStatements_data()
    {
        using Kind = console::SavepointCommand::Kind;
        QTest::addColumn<QString>("text");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("name");
        // Unquoted names are upper-cased. Quoted names keep their case with doubled quotes undone,
        // and a trailing ; is ignored.
        QTest::newRow("a name upper-cased") << "savepoint s1" << Kind::Set << "S1";
        QTest::newRow("a quoted name as written") << "SAVEPOINT \"a \"\"b\"\"\";" << Kind::Set << "a \"b\"";
        // RELEASE without ONLY is Release, and with ONLY it is ReleaseOnly.
        QTest::newRow("release with the later ones") << "RELEASE SAVEPOINT S1" << Kind::Release << "S1";
        QTest::newRow("release only") << "release savepoint S1 only;" << Kind::ReleaseOnly << "S1";
        // ROLLBACK TO a name is RollBackTo, with WORK and SAVEPOINT optional; a ROLLBACK without
        // TO is None.
        QTest::newRow("rollback work to, the word savepoint left out")
            << "ROLLBACK WORK TO s_2" << Kind::RollBackTo << "S_2";
        QTest::newRow("rollback to savepoint") << "ROLLBACK TO SAVEPOINT \"x\"" << Kind::RollBackTo << "x";
        QTest::newRow("a rollback of the transaction") << "ROLLBACK RETAIN" << Kind::None << "";
        // SAVEPOINT must stand as a whole word, so SAVEPOINTS is None with an empty name.
        QTest::newRow("a table whose name begins so") << "SAVEPOINTS" << Kind::None << "";
    }
    void readsSavepointStatements()
    {
        QFETCH(QString, text);
        QFETCH(console::SavepointCommand::Kind, kind);
        QFETCH(QString, name);
        const console::SavepointCommand command = console::savepointCommand(text);
        QCOMPARE(command.kind, kind);
        QCOMPARE(command.name, name);
    }
};

QTEST_GUILESS_MAIN(ConsoleScriptTest)
#include "tst_consolescript.moc"
