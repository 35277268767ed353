// The order of database creation and what each outcome means: the steps a
// request leads through, given what each step answers, and the report.
#include "createdb/CreateDbMessages.h"
#include "createdb/DatabaseCreation.h"
#include "createdb/ToolRun.h"

#include <QMap>
#include <QtTest>

using Step = DatabaseCreation::Step;
using Outcome = DatabaseCreation::Outcome;
using Answers = QMap<QString, Outcome>;
// Registers the step-name-to-Outcome map and, on the next line, the launcher's result, so that
// QTest data columns and QFETCH can carry values of these types.
Q_DECLARE_METATYPE(Answers)
Q_DECLARE_METATYPE(ProcessLauncher::Result)

namespace {

// The head of the report whenever creation fails or is refused here: rows append "\r\n" and the
// detail, so the line break is part of what they compare.
const QString NotCreated = QStringLiteral("Database x.fdb was not created!\r\n"
                                          "Try a differnent password, or reset the ISQL.EXE location.");
// The head used when a remote run ends in doubt, either because remote isql was cut short or
// because the new database did not open for its owner.
const QString MayNotHaveBeen = QStringLiteral("Database x.fdb may not have been created!\r\n"
                                              "NOTE:Due to network timing it advisable to check \r\n"
                                              "manually for the existence of the file. If the file does\r\n"
                                              "not exist, try a different password.");

// Gives the text that the data rows use to key their answers and to list the steps they expect, so
// each name must match an enumerator exactly.
QString nameOf(Step step)
{
    switch (step) {
    case Step::CheckNoFile: return "CheckNoFile";
    case Step::TakeAdminPassword: return "TakeAdminPassword";
    case Step::CheckFileCanBeMade: return "CheckFileCanBeMade";
    case Step::CheckNoDatabase: return "CheckNoDatabase";
    case Step::MakePlaceholder: return "MakePlaceholder";
    case Step::ListOwner: return "ListOwner";
    case Step::AddOwner: return "AddOwner";
    case Step::GrantCreate: return "GrantCreate";
    case Step::DropPlaceholder: return "DropPlaceholder";
    case Step::RunIsql: return "RunIsql";
    case Step::CheckFileMade: return "CheckFileMade";
    case Step::RemoveFile: return "RemoveFile";
    case Step::CheckOwnerOpens: return "CheckOwnerOpens";
    case Step::Done: return "Done";
    }
    // Each case above returns, so this is reached only by a value that matches none of the listed
    // enumerators.
    return "?";
}

// An outcome that reports something found, with no failure. The other fields keep their default
// values.
Outcome found()
{
    Outcome outcome;
    outcome.found = true;
    return outcome;
}

// An outcome that carries only a failure text. With an empty text, as databaseThereAlready passes
// it, it stands for a wait that went well.
Outcome failed(const QString &failure)
{
    Outcome outcome;
    outcome.failure = failure;
    return outcome;
}

// A failure that is also marked as cut short, as when a tool is stopped or passes its deadline. In
// the local rows this is what leads to a RemoveFile step.
Outcome cutShort(const QString &failure)
{
    Outcome outcome = failed(failure);
    outcome.cutShort = true;
    return outcome;
}

}

// Drives DatabaseCreation as a step machine without running any tool: the test answers each step
// itself and compares the steps taken and the final report.
class DatabaseCreationTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the kind of request, the answers to script, the step during which Stop is
    // pressed (empty for none), the steps expected in order, and the exact report.
    void stepsAndReport_data()
    {
        QTest::addColumn<bool>("remote");
        QTest::addColumn<bool>("namedOwner");
        QTest::addColumn<Answers>("answers"); // by step; any other goes well and finds nothing
        QTest::addColumn<QString>("stopDuring"); // the step during which Stop is pressed
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("report");

        // Only the final file check finds the file, so a local run ends as made. Every other step
        // gets a default Outcome, which means it went well and found nothing.
        const Answers made{{"CheckFileMade", found()}};
        // The local administrator's path takes no password or owner steps: it checks that no file
        // exists, checks that the file can be made, runs isql and checks the result.
        const QStringList local{"CheckNoFile", "CheckFileCanBeMade", "RunIsql", "CheckFileMade"};
        // The shared start of a local run with a named owner. The administrator's password is
        // taken before the file check and the owner listing.
        const QStringList localNamed{"CheckNoFile", "TakeAdminPassword", "CheckFileCanBeMade", "ListOwner"};
        // The shared start of a remote run with a named owner. There is no local file check; a
        // placeholder database is made on the server before the owner is listed.
        const QStringList remoteNamed{"TakeAdminPassword", "CheckNoDatabase", "MakePlaceholder", "ListOwner"};

        // The plain case: the four local steps, and the success report.
        QTest::newRow("local, administrator") << false << false << made << "" << local
                                              << "Database x.fdb successfully created!";
        // The owner is not listed, so it is added before isql runs.
        QTest::newRow("local, new owner") << false << true << made << ""
                                          << localNamed + QStringList{"AddOwner", "RunIsql", "CheckFileMade"}
                                          << "Database x.fdb successfully created!";
        // A listing that finds the owner skips AddOwner. The report then changes from
        // "successfully created" to "was created" with a note that the owner's password was left
        // unchanged.
        QTest::newRow("local, owner known already: not added, its password stays")
            << false << true << Answers{{"CheckFileMade", found()}, {"ListOwner", found()}} << ""
            << localNamed + QStringList{"RunIsql", "CheckFileMade"}
            << "Database x.fdb was created.\r\nowner BOB already exists: its password was not changed";
        // An existing file ends the run at the first step, with its own report instead of the
        // not-created head.
        QTest::newRow("local, file there") << false << true << Answers{{"CheckNoFile", found()}} << ""
                                           << QStringList{"CheckNoFile"} << "Database x.fdb already exists!";
        // A failed isql still leads to the file check, which finds nothing by default. The report
        // joins the tool's failure with a note that the added owner remains.
        QTest::newRow("isql fails after the owner was added")
            << false << true << Answers{{"RunIsql", failed("isql-fb failed (exit status 1).")}} << ""
            << localNamed + QStringList{"AddOwner", "RunIsql", "CheckFileMade"}
            << NotCreated + "\r\nisql-fb failed (exit status 1).\r\nowner BOB was added and stays";
        // Stop during isql, with the file found afterwards, adds RemoveFile. The stop gives the
        // "was stopped" head instead of the not-created one.
        QTest::newRow("stopped during isql: the file it began is removed")
            << false << false << Answers{{"RunIsql", cutShort("isql-fb was stopped.")}, {"CheckFileMade", found()}}
            << "RunIsql" << local + QStringList{"RemoveFile"}
            << "Database x.fdb was not created: the creation was stopped.\r\nThe file isql had begun was removed.";
        // Cut short by its deadline, with no Stop pressed, uses the not-created head. A failing
        // removal appends its own reason after the deadline text.
        QTest::newRow("isql past its deadline, its file cannot be removed")
            << false << false
            << Answers{{"RunIsql", cutShort("isql-fb did not finish within 60 seconds and was stopped.")},
                       {"CheckFileMade", found()},
                       {"RemoveFile", failed("Permission denied")}}
            << "" << local + QStringList{"RemoveFile"}
            << NotCreated + "\r\nisql-fb did not finish within 60 seconds and was stopped.\r\n"
                            "The file isql had begun could not be removed: Permission denied";
        // Stopped while adding the owner, with that step cut short, leaves it unknown whether the
        // owner exists, so the report says the owner may have been added.
        QTest::newRow("stopped while gsec adds the owner")
            << false << true << Answers{{"AddOwner", cutShort("gsec was stopped.")}} << "AddOwner"
            << localNamed + QStringList{"AddOwner"}
            << "Database x.fdb was not created: the creation was stopped.\r\nowner BOB may have been added";
        // Stop pressed as gsec ended well: the owner is there.
        QTest::newRow("stopped as gsec ends adding the owner")
            << false << true << Answers() << "AddOwner" << localNamed + QStringList{"AddOwner"}
            << "Database x.fdb was not created: the creation was stopped.\r\nowner BOB was added and stays";
        // The "\n" inside the gsec failure becomes "\r\n" in the report, like every line break
        // there.
        QTest::newRow("owner refused")
            << false << true << Answers{{"AddOwner", failed("gsec failed:\nAn error occurred while attempting to add the user.")}}
            << "" << localNamed + QStringList{"AddOwner"}
            << NotCreated + "\r\ngsec failed:\r\nAn error occurred while attempting to add the user.";

        // A remote run grants the new owner the right to create, drops the placeholder before
        // isql, and checks afterwards that the database opens for its owner instead of looking for
        // a file.
        QTest::newRow("remote, new owner")
            << true << true << Answers() << ""
            << remoteNamed + QStringList{"AddOwner", "GrantCreate", "DropPlaceholder", "RunIsql", "CheckOwnerOpens"}
            << "Database x.fdb successfully created!";
        // The remote administrator's path starts at CheckNoDatabase, taking no password step. A
        // stop there ends the run before any further step begins.
        QTest::newRow("remote, stopped on a server step: nothing more begins")
            << true << false << Answers() << "CheckNoDatabase" << QStringList{"CheckNoDatabase"}
            << "Database x.fdb was not created: the creation was stopped.";
        // A failure after the placeholder was made still drops the placeholder, and then nothing
        // more runs.
        QTest::newRow("remote, gsec fails: the placeholder is dropped")
            << true << true << Answers{{"ListOwner", failed("gsec failed (exit status 1).")}} << ""
            << remoteNamed + QStringList{"DropPlaceholder"} << NotCreated + "\r\ngsec failed (exit status 1).";
        // When the drop fails, its reason is added to the report after the failure that caused it.
        QTest::newRow("remote, the placeholder stays: said")
            << true << true
            << Answers{{"ListOwner", failed("gsec failed (exit status 1).")}, {"DropPlaceholder", failed("in use")}}
            << "" << remoteNamed + QStringList{"DropPlaceholder"}
            << NotCreated + "\r\ngsec failed (exit status 1).\r\n"
                            "The administrator's database made there to reach the server could not be dropped: in use";
        // Remote isql cut short takes no removal step, since the file lies on the server, and
        // reports with the may-not-have-been head.
        QTest::newRow("remote, stopped during isql: the server may have made it")
            << true << false << Answers{{"RunIsql", cutShort("isql-fb was stopped.")}} << "RunIsql"
            << QStringList{"CheckNoDatabase", "RunIsql"} << MayNotHaveBeen + "\r\nisql-fb was stopped.";
        // A known owner skips AddOwner but still gets GrantCreate. When isql then fails, the
        // report gives both the server's words and the note about the unchanged password.
        QTest::newRow("remote, owner known with another password")
            << true << true
            << Answers{{"ListOwner", found()}, {"RunIsql", failed("Your user name and password are not defined")}}
            << "" << remoteNamed + QStringList{"GrantCreate", "DropPlaceholder", "RunIsql"}
            << NotCreated + "\r\nYour user name and password are not defined\r\n"
                            "owner BOB already exists: its password was not changed";
        // When the database does not open for its owner afterwards, the report uses the
        // may-not-have-been head plus the open failure.
        QTest::newRow("remote, does not open for its owner")
            << true << false << Answers{{"CheckOwnerOpens", failed("I/O error")}} << ""
            << QStringList{"CheckNoDatabase", "RunIsql", "CheckOwnerOpens"} << MayNotHaveBeen + "\r\nI/O error";
    }
    // Walks the machine the way the screen does: read next(), record it, press Stop if this is the
    // chosen step, then give done() the scripted answer.
    void stepsAndReport()
    {
        QFETCH(bool, remote);
        QFETCH(bool, namedOwner);
        QFETCH(Answers, answers);
        QFETCH(QString, stopDuring);
        QFETCH(QStringList, steps);
        QFETCH(QString, report);
        CreationRequest request;
        request.remote = remote;
        request.namedOwner = namedOwner;
        request.owner = "BOB";
        request.ownerPassword = "pw";
        request.path = "/data/x.fdb";
        // The host is set only for remote requests, matching what the screen passes.
        request.host = remote ? "db.example" : "";
        request.adminPassword = "adm";
        request.toolsFolder = "/usr/bin/";
        // Both tools are present, so no row is refused for a missing tool.
        request.hasIsql = request.hasGsec = true;

        DatabaseCreation creation(request);
        QStringList taken;
        // The bound of 20 steps stops a machine that never reaches Done, so the comparison fails
        // instead of hanging. next() is read twice each round, so it must not advance by itself.
        while (creation.next() != Step::Done && taken.size() < 20) {
            const QString step = nameOf(creation.next());
            taken << step;
            // Stop comes before done(): in "stopped as gsec ends adding the owner" the step still
            // succeeds, and the report says the owner was added.
            if (step == stopDuring)
                creation.stop();
            // value() returns a default Outcome for steps the row does not list, meaning the step
            // went well and found nothing.
            creation.done(answers.value(step));
        }
        QCOMPARE(taken, steps);
        QCOMPARE(creation.report(), report);
        // Every row supplies an administrator's password, so none of them ends by asking for one.
        QVERIFY(!creation.wantsAdminPassword());
    }

    // What gsec cannot carry as typed is refused before any step, here or
    // on a server; only the administrator's own database needs no gsec.
    void refusedBeforeAnyStep_data()
    {
        QTest::addColumn<bool>("remote");
        QTest::addColumn<bool>("namedOwner");
        QTest::addColumn<QString>("password");
        // An empty text means the request is allowed to go ahead to its first step.
        QTest::addColumn<QString>("refusal"); // empty: not refused
        // Each row that is refused expects this same text after the not-created head.
        const QString blank = "gsec cannot take an owner's password with a blank in it.";
        QTest::newRow("blank, here") << false << true << "my pw" << blank;
        QTest::newRow("blank, on a server") << true << true << "my pw" << blank;
        // A blank in the password is refused only when gsec would carry it. The administrator's
        // own database never runs gsec, so the request is accepted.
        QTest::newRow("the administrator's own: no gsec") << false << false << "my pw" << "";
    }
    void refusedBeforeAnyStep()
    {
        QFETCH(bool, remote);
        QFETCH(bool, namedOwner);
        QFETCH(QString, password);
        QFETCH(QString, refusal);
        CreationRequest request;
        request.remote = remote;
        request.namedOwner = namedOwner;
        request.owner = "BOB";
        request.ownerPassword = password;
        request.path = "/data/x.fdb";
        request.host = remote ? "db.example" : "";
        request.adminPassword = "adm";
        request.hasIsql = request.hasGsec = true;
        // The creation is const: asking for the next step works without changing its state.
        const DatabaseCreation creation(request);
        if (refusal.isEmpty()) {
            QVERIFY(creation.next() != Step::Done);
            return;
        }
        // A refused request is already Done before any step, and its report is ready at once.
        QCOMPARE(creation.next(), Step::Done);
        QCOMPARE(creation.report(), NotCreated + "\r\n" + refusal);
    }

    // How a tool's run is judged, and what its step learns from it. isql and
    // gsec are judged by their exit status; gsec reading commands ends with 0
    // whatever happened, so there its words count.
    void toolRunsJudged_data()
    {
        // The program path decides which tool's name appears in the failure texts, such as
        // "isql-fb" or "gsec".
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("readsCommands");
        // By the rows, the four values read as: started, finished, exit status, output. The
        // stopped flag is set separately.
        QTest::addColumn<ProcessLauncher::Result>("result");
        QTest::addColumn<QString>("failure"); // empty: it went well
        QTest::addColumn<bool>("cutShort");
        QTest::addColumn<bool>("listed");     // as gsec's listing of BOB
        // isql's standing line. It is dropped from a failure's text, as the "isql fails" row
        // expects only "Statement failed".
        const QString chatter = "Use CONNECT or CREATE DATABASE to specify a database\n";
        // A gsec listing with its deprecation notice in front. The notice is dropped when this
        // output becomes a failure text.
        const QString table = "*** gsec is deprecated, will be removed soon ***\n\n     user name   uid\n----\n"
                              "BOB                0\n";
        QTest::newRow("isql ends well, saying only its chatter")
            << "/usr/bin/isql-fb" << false << ProcessLauncher::Result{true, true, 0, chatter} << "" << false << false;
        // Exit status 1 gives "failed (exit status 1):" followed by the output, with the chatter
        // line and the trailing line break removed.
        QTest::newRow("isql fails: its own words")
            << "/usr/bin/isql-fb" << false << ProcessLauncher::Result{true, true, 1, chatter + "Statement failed\n"}
            << "isql-fb failed (exit status 1):\nStatement failed" << false << false;
        // It finished but with status -1 and no output, which is judged as ending abnormally.
        QTest::newRow("killed by a signal")
            << "/usr/bin/isql-fb" << false << ProcessLauncher::Result{true, true, -1, {}} << "isql-fb ended abnormally."
            << false << false;
        // A program that never started reports the output text as the reason it could not be
        // started.
        QTest::newRow("not started") << "/x/gsec" << false << ProcessLauncher::Result{false, false, -1, "denied"}
                                     << "gsec could not be started: denied" << false << false;
        // Not finished and not stopped means the deadline passed. That counts as cut short, since
        // what the tool did is unknown.
        QTest::newRow("past its deadline: what it did is not known")
            << "/usr/bin/gsec" << true << ProcessLauncher::Result{true, false, -1, {}}
            << "gsec did not finish within 60 seconds and was stopped." << true << false;
        // Not finished with the stopped flag set gives "was stopped." and also counts as cut
        // short.
        ProcessLauncher::Result stopped{true, false, -1, {}};
        stopped.stopped = true;
        QTest::newRow("stopped") << "/usr/bin/gsec" << true << stopped << "gsec was stopped." << true << false;
        // Reading commands, gsec ends with 0 even after an error. Any words besides prompts make
        // it a failure, with the "GSEC> " prompts stripped from the text.
        QTest::newRow("gsec reading commands, status 0 but words")
            << "/usr/bin/gsec" << true
            << ProcessLauncher::Result{true, true, 0, "GSEC> invalid switch specified\nGSEC> \n"}
            << "gsec failed:\ninvalid switch specified" << false << false;
        // When only prompts and the deprecation notice are left, the run succeeded.
        QTest::newRow("gsec reading commands, only prompts and its notice")
            << "/usr/bin/gsec" << true
            << ProcessLauncher::Result{true, true, 0, "*** gsec is deprecated, will be removed soon ***\nGSEC> GSEC> \n"}
            << "" << false << false;
        // The listing is searched for the owner given in lower case and matches the upper-case
        // row, so the name is compared without regard to case.
        QTest::newRow("gsec's listing names the owner")
            << "/usr/bin/gsec" << false << ProcessLauncher::Result{true, true, 0, table} << "" << false << true;
        // Exit status 1 makes the run a failure even though the table names the owner, so the
        // listing finds nothing.
        QTest::newRow("a listing from a failed run counts for nothing")
            << "/usr/bin/gsec" << false << ProcessLauncher::Result{true, true, 1, table}
            << "gsec failed (exit status 1):\nuser name   uid\n----\nBOB                0" << false << false;
    }
    void toolRunsJudged()
    {
        QFETCH(QString, program);
        QFETCH(bool, readsCommands);
        QFETCH(ProcessLauncher::Result, result);
        QFETCH(QString, failure);
        QFETCH(bool, cutShort);
        QFETCH(bool, listed);
        const ToolRun run(program, result, readsCommands);
        // A run succeeds exactly when its outcome carries no failure text, so the two judgements
        // must agree.
        QCOMPARE(run.succeeded(), failure.isEmpty());
        const Outcome outcome = DatabaseCreation::toolOutcome(run);
        QCOMPARE(outcome.failure, failure);
        QCOMPARE(outcome.cutShort, cutShort);
        // The same run is also read as an owner listing; the name is passed in lower case on
        // purpose.
        QCOMPARE(DatabaseCreation::listingOutcome(run, "bob").found, listed);
    }

    // existenceOutcome combines the outcome of waiting for the server with the failure text from
    // opening the database as its administrator.
    void databaseThereAlready_data()
    {
        QTest::addColumn<QString>("waitFailure");
        QTest::addColumn<QString>("openFailure");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("failure");
        // The wait went well and the database opened, so the database is there.
        QTest::newRow("opened for the administrator: there") << "" << "" << true << "";
        // The database did not open, so it counts as not there, and the open failure is carried
        // along.
        QTest::newRow("did not open: not there, and why") << "" << "I/O error" << false << "I/O error";
        // A failed wait decides the outcome: not found, with the wait's failure as the reason.
        QTest::newRow("the wait failed: not known to be there") << "lost" << "" << false << "lost";
    }
    void databaseThereAlready()
    {
        QFETCH(QString, waitFailure);
        QFETCH(QString, openFailure);
        QFETCH(bool, found);
        QFETCH(QString, failure);
        // failed() with an empty text stands for a wait that went well.
        const Outcome outcome = DatabaseCreation::existenceOutcome(failed(waitFailure), openFailure);
        QCOMPARE(outcome.found, found);
        QCOMPARE(outcome.failure, failure);
    }

    // The running line shows whole seconds rounded down: 2999 ms becomes "2 s". The tool is named
    // by its file name alone.
    void runningLine()
    {
        using namespace CreateDbMessages;
        QCOMPARE(CreateDbMessages::runningLine(runningTool("/usr/bin/isql-fb"), 2999), QString("Running isql-fb\u2026 2 s"));
        QCOMPARE(CreateDbMessages::runningLine(waitingForServer("db.example"), 0),
                 QString("Waiting for the server at db.example\u2026 0 s"));
        // An empty activity gives an empty line whatever the time, which leaves the label blank.
        QCOMPARE(CreateDbMessages::runningLine(QString(), 5000), QString());
    }

    // With a named owner and no administrator's password, the run stops at TakeAdminPassword and
    // asks for it.
    void missingAdminPasswordAsksForIt()
    {
        CreationRequest request;
        request.namedOwner = true;
        request.owner = "BOB";
        request.ownerPassword = "pw";
        request.path = "/data/x.fdb";
        request.hasIsql = request.hasGsec = true;
        DatabaseCreation creation(request);
        QCOMPARE(creation.next(), Step::CheckNoFile);
        creation.done({});
        // The file check went well and found nothing, so the administrator's password is asked for
        // next.
        QCOMPARE(creation.next(), Step::TakeAdminPassword);
        creation.done({});
        // TakeAdminPassword with no password ends the run instead of going on to the server steps.
        QCOMPARE(creation.next(), Step::Done);
        QCOMPARE(creation.report(), QString("This action requires entry of the SYSDBA password!"));
        // This is what lets the screen move focus to the administrator's password edit.
        QVERIFY(creation.wantsAdminPassword());
    }
};

// The step machine needs no widgets, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(DatabaseCreationTest)
#include "tst_databasecreation.moc"
