// The user statements, composed from plain values, and what adding a user
// runs when the server refuses a step.
#include "security/UserPicks.h"
#include "security/UserStatements.h"
#include "session/DbError.h"

#include <QTest>

// Checks statement text built from plain values without a database, and the order in which addUser
// runs statements through a runner that can refuse.
class UserStatementsTest : public QObject {
    Q_OBJECT
private slots:
    // Each non-empty name adds its clause with a leading blank, always in first, middle, last
    // order; single quotes are doubled.
    void nameClauses_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("clauses");
        QTest::newRow("none") << "" << "" << "" << "";
        QTest::newRow("first only") << "Ann" << "" << "" << " FIRSTNAME 'Ann'";
        QTest::newRow("all three in order") << "Ann" << "B" << "Cole" << " FIRSTNAME 'Ann' MIDDLENAME 'B' LASTNAME 'Cole'";
        QTest::newRow("middle and last without first") << "" << "B" << "Cole" << " MIDDLENAME 'B' LASTNAME 'Cole'";
        QTest::newRow("quotes doubled") << "O'Brien" << "" << "D'Arcy" << " FIRSTNAME 'O''Brien' LASTNAME 'D''Arcy'";
    }
    void nameClauses()
    {
        QFETCH(QString, first);
        QFETCH(QString, middle);
        QFETCH(QString, last);
        QFETCH(QString, clauses);
        QCOMPARE(BuildNameClauses(first, middle, last), clauses);
    }

    // A plain name is left as typed; a reserved word, a double quote, a dot or a letter outside a
    // to z makes it upper-cased and quoted.
    void newUserIdentifier_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain in lower case: as typed, the server upper-cases it") << "ann_2" << "ann_2";
        QTest::newRow("nothing typed yet: no name") << "" << "";
        QTest::newRow("reserved word") << "user" << "\"USER\"";
        // The quote is doubled after upper-casing: a"b becomes "A""B".
        QTest::newRow("double quote: doubled inside, so it cannot end the name") << "a\"b" << "\"A\"\"B\"";
        // Only a to z is upper-cased; é stays as it is inside the quotes.
        QTest::newRow("dot and a letter beyond a to z") << "jo.\u00e9" << "\"JO.\u00e9\"";
    }
    void newUserIdentifier()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QCOMPARE(::newUserIdentifier(typed), written);
    }

    // The shown forms end with ";" and the executed forms do not; both double the single quotes in
    // a password.
    void userStatements_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("expected");
        // In shown form the password is written as passed; "***" here is only the argument.
        QTest::newRow("create, shown") << createUserStatement("ann", "***", " FIRSTNAME 'Ann'", true)
                                       << "CREATE USER ann PASSWORD '***' FIRSTNAME 'Ann';";
        QTest::newRow("create, executed") << createUserStatement("ann", "it's", " FIRSTNAME 'Ann'", false)
                                          << "CREATE USER ann PASSWORD 'it''s' FIRSTNAME 'Ann'";
        QTest::newRow("drop") << dropUserStatement("\"ann\"") << "DROP USER \"ann\";";
        // Two blanks come before SET and before the clauses, even when there are no clauses.
        QTest::newRow("alter, two blanks before SET and before the clauses")
            << alterUserStatement("ANN", "p'w", " LASTNAME 'Cole'") << "ALTER USER ANN  SET PASSWORD 'p''w'  LASTNAME 'Cole';";
        QTest::newRow("alter, empty password and no names") << alterUserStatement("ANN", "", "")
                                                            << "ALTER USER ANN  SET PASSWORD '' ;";
        QTest::newRow("access grant") << accessGrantStatement("ann", false)
                                      << "GRANT SELECT ON RDB$USER_PRIVILEGES TO ann;";
        QTest::newRow("access grant with grant option")
            << accessGrantStatement("ann", true) << "GRANT SELECT ON RDB$USER_PRIVILEGES TO ann WITH GRANT OPTION;";
        // Trailing padding is trimmed before quoting is decided; a leading blank is kept and
        // forces quotes.
        QTest::newRow("table grant, padding taken off") << tableGrantStatement("ORDERS  ", "ann", false)
                                                        << "GRANT ALL ON ORDERS TO ann;";
        QTest::newRow("table grant, leading blank kept") << tableGrantStatement(" LEAD  ", "ann", false)
                                                         << "GRANT ALL ON \" LEAD\" TO ann;";
        QTest::newRow("table grant, quoted table, grant option")
            << tableGrantStatement("My Table", "ann", true) << "GRANT ALL ON \"My Table\" TO ann WITH GRANT OPTION;";
        // An empty grantee still gives a statement, ending in "TO ;".
        QTest::newRow("table grant before a name is typed") << tableGrantStatement("ORDERS", "", false)
                                                            << "GRANT ALL ON ORDERS TO ;";
        QTest::newRow("revoke") << revokeAllStatement("ann") << "REVOKE ALL ON ALL FROM ann";
    }
    void userStatements()
    {
        QFETCH(QString, statement);
        QFETCH(QString, expected);
        QCOMPARE(statement, expected);
    }

    // The shown text masks the password with five asterisks whatever its length: the
    // four-character " _a b" becomes "*****".
    void picksComposeWhatTheScreenShows_data()
    {
        QTest::addColumn<bool>("removeMode");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("permissive");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("run");
        QTest::addColumn<QStringList>("script");
        const QStringList twoGrants = {"GRANT ALL ON ORDERS TO ANN;", "GRANT ALL ON \"line items\" TO ANN;"};
        QTest::newRow("restrictive add: no script")
            << false << "ANN" << false << "CREATE USER ANN PASSWORD '*****' FIRSTNAME 'Ann';"
            << "CREATE USER ANN PASSWORD ' _a b' FIRSTNAME 'Ann'" << QStringList();
        QTest::newRow("permissive add: the script grants to the name being added")
            << false << "ANN" << true << "CREATE USER ANN PASSWORD '*****' FIRSTNAME 'Ann';"
            << "CREATE USER ANN PASSWORD ' _a b' FIRSTNAME 'Ann'" << twoGrants;
        QTest::newRow("remove: the drop, and no script even when permissive")
            << true << "\"ann\"" << true << "DROP USER \"ann\";" << "DROP USER \"ann\";" << QStringList();
        QTest::newRow("no name: nothing at all") << false << "" << true << "" << "" << QStringList();
    }
    void picksComposeWhatTheScreenShows()
    {
        QFETCH(bool, removeMode);
        QFETCH(QString, user);
        QFETCH(bool, permissive);
        QFETCH(QString, shown);
        QFETCH(QString, run);
        QFETCH(QStringList, script);
        UserPicks picks;
        picks.removeMode = removeMode;
        picks.user = user;
        picks.password = " _a b";
        picks.firstName = "Ann";
        picks.permissive = permissive;
        // "line items" must come out quoted in the permissive script.
        picks.tables = {"ORDERS", "line items"};
        QCOMPARE(shownUserStatement(picks), shown);
        QCOMPARE(buttonUserStatement(picks).run, run);
        // masked is run with the password replaced, so the two differ only there.
        QCOMPARE(buttonUserStatement(picks).masked, QString(run).replace(" _a b", "*****"));
        QCOMPARE(grantScriptOf(picks), script);
    }

    // Create comes first; a restrictive add then runs the access grant, and a permissive add runs
    // a grant for each table. A refused create stops everything; a refused table grant drops the
    // rest of the script for the access grant.
    void addRunsNothingAfterARefusedCreate_data()
    {
        QTest::addColumn<bool>("permissive");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QStringList>("ran");
        QTest::addColumn<bool>("created");
        const QString create = "CREATE USER ANN PASSWORD 'pw'";
        const QString access = "GRANT SELECT ON RDB$USER_PRIVILEGES TO ANN;";
        const QString first = "GRANT ALL ON T1 TO ANN;";
        const QString second = "GRANT ALL ON T2 TO ANN;";
        QTest::newRow("restrictive") << false << "" << QStringList({create, access}) << true;
        QTest::newRow("permissive: the script alone") << true << "" << QStringList({create, first, second}) << true;
        QTest::newRow("restrictive, create refused") << false << create << QStringList({create}) << false;
        QTest::newRow("permissive, create refused: no fallback grant")
            << true << create << QStringList({create}) << false;
        QTest::newRow("permissive, a grant refused: the access grant in place of the rest")
            << true << first << QStringList({create, first, access}) << true;
        QTest::newRow("restrictive, access grant refused") << false << access << QStringList({create, access}) << true;
    }
    void addRunsNothingAfterARefusedCreate()
    {
        QFETCH(bool, permissive);
        QFETCH(QString, refused);
        QFETCH(QStringList, ran);
        QFETCH(bool, created);
        UserPicks picks;
        picks.user = "ANN";
        picks.password = "pw";
        picks.permissive = permissive;
        picks.tables = {"T1", "T2"};
        QStringList run;
        // Each statement is recorded before the runner throws, so the refused one also shows in
        // run.
        const AddOutcome outcome = addUser(picks, [&](const QString &statement) {
            run << statement;
            if (statement == refused)
                throw DbError("refused: " + statement);
        });
        QCOMPARE(run, ran);
        QCOMPARE(outcome.created, created);
        // refusals holds the DbError message of each refused statement.
        QCOMPARE(outcome.refusals, refused.isEmpty() ? QStringList() : QStringList{"refused: " + refused});
    }
};

QTEST_GUILESS_MAIN(UserStatementsTest)
#include "tst_userstatements.moc"
