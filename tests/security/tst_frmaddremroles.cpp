// The role screen driven by name against a real Firebird database.
#include "kit/ui/TEdit.h"
#include "kit/ui/TListBox.h"
#include "security/ui/TFrmAddRemRoles.h"
#include "session/TSQLConnection.h"
#include "session/SqlText.h"
#include "tests/support/HostileNames.h"
#include "tests/support/Scripted.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiDriver.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// Twins that differ only by quoting or by a leading blank, and a name that needs quoting.
const QStringList Roles = {"CREATE ROLE MANAGER", "CREATE ROLE \"sales\"", "CREATE ROLE SALES",
                           "CREATE ROLE \"sales team\"", "CREATE ROLE CLERK", "CREATE ROLE \" R\"", "CREATE ROLE R"};
// The list the screen is expected to show on first display: RDB$ADMIN, then every role of Roles in
// the order it was created, with each name shown as stored and without quotes. Catalogue checks
// compare against sorted() copies of this list, because the catalogue query orders by name while
// the screen keeps this order.
const QStringList Listed = {"RDB$ADMIN", "MANAGER", "sales", "SALES", "sales team", "CLERK", " R", "R"};
// Read through unpaddedColumn in catalogue(), so every comparison of the catalogue with Listed
// depends on what that helper returns for a name such as " R".
const QString RolesInCatalogue = QStringLiteral("SELECT RDB$ROLE_NAME FROM RDB$ROLES ORDER BY RDB$ROLE_NAME");

// One test's world. It holds a database built from a setup script, a TestContext whose session
// holds the connection and whose sinks collect messages and errors, and the screen. Members are
// destroyed in reverse order of declaration, so the screen goes first, then the context with its
// connection, and the database last.
struct RoleScreen {
    std::unique_ptr<TestDatabase> db;
    TestContext context;
    std::unique_ptr<TFrmAddRemRoles> screen;

    // With connected false no connection object is set, so the screen is shown with
    // SessionConnection left empty.
    explicit RoleScreen(const QStringList &setup, bool connected = true) : db(TestDatabase::embedded(setup))
    {
        // The connection has to be in the session before the screen is built and shown, because
        // the list is expected to be filled as soon as it is shown.
        if (connected)
            context.session.SessionConnection = db->connect();
        screen = std::make_unique<TFrmAddRemRoles>(context);
        screen->resize(600, 400);
        // The constructor shows the screen, so every test starts from a screen that has already
        // done its first fill.
        context.shows.showModal(*screen);
    }

    // Each accessor looks its widget up by object name on every call, so the tests depend on these
    // names.
    TListBox *roles() { return ui::find<TListBox>(screen.get(), "LstRoles"); }
    TEdit *name() { return ui::find<TEdit>(screen.get(), "TxtRoleName"); }
    TEdit *statement() { return ui::find<TEdit>(screen.get(), "TxtSqlStatement"); }
    QPushButton *button() { return ui::find<QPushButton>(screen.get(), "CmdAddRemRole"); }
    // Names of the selected items in list order, not click order. Clicking CLERK, then sales, then
    // MANAGER still yields {MANAGER, sales, CLERK}.
    QStringList selected()
    {
        QStringList names;
        for (int i = 0; i < roles()->count(); ++i) {
            if (roles()->item(i)->isSelected())
                names << roles()->item(i)->text();
        }
        return names;
    }
    // Compared only with sorted() lists. This relies on the server's ORDER BY placing these names
    // the way QStringList::sort does: " R" first, and upper case before lower case.
    QStringList catalogue() const { return db->unpaddedColumn(RolesInCatalogue); }
};

// The names left once some are gone, in their order.
QStringList minus(QStringList names, const QStringList &gone)
{
    for (const QString &name : gone)
        names.removeAll(name);
    return names;
}

// Case-sensitive sort, used to line a list up with the catalogue's order.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

}

// Each slot builds its own RoleScreen and so its own database, which means no test sees another's
// drops.
class FrmAddRemRolesTest : public QObject {
    Q_OBJECT

private slots:
    // A screen with no connection object gives one message and leaves the list empty.
    void showWithoutConnectionObjectRefusesToFill()
    {
        RoleScreen s(Roles, false);
        QCOMPARE(s.context.sink.messages,
                 QStringList({"Must select connection data first before you can\n\radd or remove any roles."}));
        QCOMPARE(s.roles()->count(), 0);
    }

    // Before anything is typed the button shows its neutral caption and is disabled, both edits
    // are empty and no error is reported.
    void firstShowListsRolesInServerOrder()
    {
        RoleScreen s(Roles);
        QCOMPARE(s.roles()->Items(), Listed);
        QCOMPARE(s.button()->text(), QString("Add/Remove Role"));
        QVERIFY(!s.button()->isEnabled());
        QCOMPARE(s.name()->text(), QString());
        QCOMPARE(s.statement()->text(), QString());
        QVERIFY(s.context.sink.errors.isEmpty());
    }

    // Each row covers: the typed text, the name it is tidied to, the statement composed from it,
    // the button caption, and which listed roles become selected.
    void typedName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("selected");
        // Leading blanks are trimmed and the inner blank becomes an underscore, so "  sales team"
        // gives "sales_team". That matches no listed role, so nothing is selected and the screen
        // offers Add.
        QTest::newRow("leading blanks trimmed, inner blank to underscore")
            << "  sales team" << "sales_team" << "CREATE ROLE sales_team" << "Add Role" << QStringList();
        QTest::newRow("leading underscore removed") << "_x" << "x" << "CREATE ROLE x" << "Add Role" << QStringList();
        QTest::newRow("two leading underscores removed") << "__x" << "x" << "CREATE ROLE x" << "Add Role" << QStringList();
        QTest::newRow("letter case kept") << "NewRole" << "NewRole" << "CREATE ROLE NewRole" << "Add Role" << QStringList();
        // The lookup ignores case. "manager" selects MANAGER, and the statement keeps the typed
        // text unquoted, which the server folds to MANAGER.
        QTest::newRow("case ignored: manager selects MANAGER")
            << "manager" << "manager" << "DROP ROLE manager" << "Remove Role" << QStringList({"MANAGER"});
        // An exact match wins over a case-insensitive one: "sales" picks the quoted lower-case
        // role, not SALES.
        QTest::newRow("exact twin first: sales selects the quoted one")
            << "sales" << "sales" << "DROP ROLE \"sales\"" << "Remove Role" << QStringList({"sales"});
        QTest::newRow("exact twin first: SALES selects its own")
            << "SALES" << "SALES" << "DROP ROLE SALES" << "Remove Role" << QStringList({"SALES"});
        // "Sales" matches neither twin exactly. The selected one, "sales", is the earlier of the
        // two in the list, and it is dropped quoted as listed, not as typed.
        QTest::newRow("case differs from a quoted name: the listed one is dropped as itself")
            << "Sales" << "Sales" << "DROP ROLE \"sales\"" << "Remove Role" << QStringList({"sales"});
        // Because the typed leading blank is trimmed, the name becomes "R" and matches the listed
        // "R" exactly, never " R".
        QTest::newRow("typed leading blank trimmed: R, not the listed \" R\"")
            << " R" << "R" << "DROP ROLE R" << "Remove Role" << QStringList({"R"});
    }
    // In every row the button ends up enabled, whether the screen offers Add or Remove.
    void typedName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(QString, statement);
        QFETCH(QString, caption);
        QFETCH(QStringList, selected);
        RoleScreen s(Roles);
        ui::type(s.name(), typed);
        QCOMPARE(s.name()->text(), name);
        QCOMPARE(s.statement()->text(), statement);
        QCOMPARE(s.button()->text(), caption);
        QVERIFY(s.button()->isEnabled());
        QCOMPARE(s.selected(), selected);
    }

    // The statement edit follows the name. Text typed into it is replaced by the composed
    // statement, so it reads DROP ROLE clerk again, which the server folds to CLERK.
    void statementTypedOverIsComposedAgain()
    {
        RoleScreen s(Roles);
        ui::type(s.name(), "clerk");
        ui::type(s.statement(), "DROP ROLE MANAGER");
        QCOMPARE(s.statement()->text(), QString("DROP ROLE clerk"));
    }

    // With two roles picked the statement edit is disabled. Typing a new name clears all picks and
    // returns to Add.
    void newNameClearsTheSelection()
    {
        RoleScreen s(Roles);
        ui::clickItem(s.roles(), "MANAGER");
        ui::clickItem(s.roles(), "CLERK");
        QCOMPARE(s.selected(), QStringList({"MANAGER", "CLERK"}));
        QVERIFY(!s.statement()->isEnabled());
        ui::type(s.name(), "auditor");
        QCOMPARE(s.selected(), QStringList());
        QCOMPARE(s.button()->text(), QString("Add Role"));
        QCOMPARE(s.statement()->text(), QString("CREATE ROLE auditor"));
    }

    // An emptied name disables the button but keeps the Add caption and leaves "CREATE ROLE " with
    // its trailing blank.
    void emptiedNameDisablesTheButton()
    {
        RoleScreen s(Roles);
        ui::type(s.name(), "auditor");
        s.name()->selectAll();
        QTest::keyClick(s.name(), Qt::Key_Delete);
        QVERIFY(!s.button()->isEnabled());
        QCOMPARE(s.button()->text(), QString("Add Role"));
        QCOMPARE(s.statement()->text(), QString("CREATE ROLE "));
    }

    // The add is run three ways: by the button, by Enter in the name, and after the session
    // connection was closed beforehand, which the add has to survive.
    void addCreatesTheTypedRole_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<bool>("closedFirst");
        QTest::newRow("button clicked") << false << false;
        QTest::newRow("Enter pressed in the name") << true << false;
        QTest::newRow("connection closed by another screen") << false << true;
    }
    void addCreatesTheTypedRole()
    {
        QFETCH(bool, byEnter);
        QFETCH(bool, closedFirst);
        RoleScreen s(Roles);
        if (closedFirst)
            s.context.session.SessionConnection->Close();
        // Blanks become underscores. The statement leaves the name unquoted, so the server stores
        // SALES_TEAM_2 in upper case.
        ui::type(s.name(), "sales team 2");
        QCOMPARE(s.statement()->text(), QString("CREATE ROLE sales_team_2"));
        if (byEnter)
            QTest::keyClick(s.name(), Qt::Key_Return);
        else
            ui::click(s.button());
        QVERIFY(s.context.sink.errors.isEmpty());
        QVERIFY(s.catalogue().contains("SALES_TEAM_2"));
        // Shown again: the list re-read, the name emptied.
        QCOMPARE(s.roles()->Items(), Listed + QStringList{"SALES_TEAM_2"});
        QCOMPARE(s.name()->text(), QString());
        QCOMPARE(s.button()->text(), QString("Add Role"));
        QVERIFY(!s.button()->isEnabled());
        QCOMPARE(s.statement()->text(), QString("CREATE ROLE "));
    }

    // A single drop carries no semicolon. Names that are not plain upper case (lower case, with a
    // blank, with a leading blank) are written quoted.
    void pickedRoleIsDroppedAsListed_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("statement");
        QTest::newRow("plain name, no semicolon") << "MANAGER" << "DROP ROLE MANAGER";
        QTest::newRow("quoted lower-case name beside its twin") << "sales" << "DROP ROLE \"sales\"";
        QTest::newRow("upper-case twin") << "SALES" << "DROP ROLE SALES";
        QTest::newRow("name with a blank, kept as listed") << "sales team" << "DROP ROLE \"sales team\"";
        QTest::newRow("leading blank kept, beside its twin") << " R" << "DROP ROLE \" R\"";
        QTest::newRow("twin of the leading blank") << "R" << "DROP ROLE R";
    }
    // Picking a listed role fills the name with it exactly as listed, offers Remove and enables
    // the statement edit. The drop then removes that role and nothing else, both from the
    // catalogue and from the re-read list.
    void pickedRoleIsDroppedAsListed()
    {
        QFETCH(QString, role);
        QFETCH(QString, statement);
        RoleScreen s(Roles);
        ui::clickItem(s.roles(), role);
        QCOMPARE(s.name()->text(), role);
        QCOMPARE(s.button()->text(), QString("Remove Role"));
        QCOMPARE(s.statement()->text(), statement);
        QVERIFY(s.statement()->isEnabled());
        ui::click(s.button());
        QVERIFY(s.context.sink.errors.isEmpty());
        QCOMPARE(s.catalogue(), sorted(minus(Listed, {role})));
        QCOMPARE(s.roles()->Items(), minus(Listed, {role}));
    }

    // What the button drops is what is picked when it is clicked, and the
    // statement edit shows every drop it runs.
    void onlyPickedRolesAreDropped_data()
    {
        // Each row covers: steps ("click NAME" or "over NAME"), the statement shown afterwards,
        // whether the button is enabled, and which roles the server should have lost.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("armed");
        QTest::addColumn<QStringList>("dropped");
        // Clicking the picked role again unpicks it. The name empties, the statement falls back to
        // "CREATE ROLE " and the button is disabled, so nothing is dropped.
        QTest::newRow("the picked role clicked again is not dropped")
            << QStringList({"click MANAGER", "click MANAGER"}) << "CREATE ROLE " << false << QStringList();
        // CLERK clicked twice toggles back off, leaving MANAGER as the only pick and therefore a
        // single drop.
        QTest::newRow("one of two taken off: only the other is dropped")
            << QStringList({"click MANAGER", "click CLERK", "click CLERK"}) << "DROP ROLE MANAGER" << true
            << QStringList({"MANAGER"});
        // Typing a name over a pick replaces it. "R" matches the listed R exactly, so only R is
        // dropped, not MANAGER.
        QTest::newRow("a listed name typed over a pick drops that role alone")
            << QStringList({"click MANAGER", "over R"}) << "DROP ROLE R" << true << QStringList({"R"});
        // Several drops are joined with "; " and each ends with a semicolon. They appear in list
        // order, so sales comes before CLERK although CLERK was clicked first.
        QTest::newRow("several picked: every drop is shown, in list order")
            << QStringList({"click CLERK", "click sales"}) << "DROP ROLE \"sales\"; DROP ROLE CLERK;" << true
            << QStringList({"sales", "CLERK"});
    }
    void onlyPickedRolesAreDropped()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, statement);
        QFETCH(bool, armed);
        QFETCH(QStringList, dropped);
        RoleScreen s(Roles);
        // section(' ', 1) keeps everything after the first blank, so a step such as "click sales
        // team" still names "sales team".
        for (const QString &step : steps) {
            const QString name = step.section(' ', 1);
            if (step.startsWith("click ")) {
                ui::clickItem(s.roles(), name);
            } else {
                // Typed over the whole text at once, as a selected text is replaced.
                s.name()->setFocus();
                s.name()->selectAll();
                QTest::keyClicks(s.name(), name);
            }
        }
        QCOMPARE(s.statement()->text(), statement);
        QCOMPARE(s.button()->isEnabled(), armed);
        // The button is clicked only when the row expects it enabled. Otherwise the catalogue
        // check confirms that nothing was dropped.
        if (armed)
            ui::click(s.button());
        QVERIFY(s.context.sink.errors.isEmpty());
        QCOMPARE(s.catalogue(), sorted(minus(Listed, dropped)));
    }

    // Three roles are picked, so the statement edit is disabled, yet the button still drops all
    // three.
    void severalSelectedRolesDropInListOrder()
    {
        RoleScreen s(Roles);
        // Clicked out of list order: the drops still follow the list.
        ui::clickItem(s.roles(), "CLERK");
        ui::clickItem(s.roles(), "sales");
        ui::clickItem(s.roles(), "MANAGER");
        QVERIFY(!s.statement()->isEnabled());
        ui::click(s.button());
        QVERIFY(s.context.sink.errors.isEmpty());
        QCOMPARE(s.catalogue(), sorted(minus(Listed, {"MANAGER", "sales", "CLERK"})));
        // The list after the drops is re-read and keeps the original order of the roles that
        // remain.
        QCOMPARE(s.roles()->Items(), QStringList({"RDB$ADMIN", "SALES", "sales team", " R", "R"}));
    }

    // All the drops the edit shows, or none: a refusal leaves the roles, the
    // list and the statement as they were.
    void refusedDropAmongSeveralDropsNone()
    {
        // MANAGER, sales and CLERK are picked, which gives three drops in that list order.
        RoleScreen s(Roles);
        ui::clickItem(s.roles(), "MANAGER");
        ui::clickItem(s.roles(), "sales");
        ui::clickItem(s.roles(), "CLERK");
        // Dropped meanwhile by someone else: the second drop fails.
        s.db->exec({"DROP ROLE \"sales\""});
        ui::click(s.button());
        // Exactly one error, and it names sales. Because MANAGER is still in the catalogue, the
        // drop run before the failure was undone with the rest.
        QCOMPARE(s.context.sink.errors.size(), 1);
        QVERIFY2(s.context.sink.errors.first().contains("sales"), qPrintable(s.context.sink.errors.first()));
        QCOMPARE(s.catalogue(), sorted(minus(Listed, {"sales"})));
        // After a refusal the list is not read again. It still shows sales, although the server no
        // longer has it.
        QCOMPARE(s.roles()->Items(), Listed);
        QCOMPARE(s.statement()->text(), QString("DROP ROLE MANAGER; DROP ROLE \"sales\"; DROP ROLE CLERK;"));
        QVERIFY(!s.context.session.SessionConnection->activeTransaction());
    }

    // Before a drop the line under the statement says what goes with each
    // role dropped: the grants it holds and who holds it. The server agrees:
    // the drop goes through and takes them.
    void dropSaysWhatGoesWithTheRole_data()
    {
        // Each row covers: the roles picked (clicked, or one name typed), the note line expected,
        // and the Show text, which is empty when the Show button stays hidden.
        QTest::addColumn<QStringList>("picked"); // clicked in the list, or one name typed
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown"); // what "Show" lists; empty: not offered
        // CLERK has a table grant, a procedure grant and one member. Grants are listed first,
        // separated by commas, and a semicolon introduces memberships.
        QTest::newRow("grants and a member") << QStringList{"click CLERK"}
                                             << "Dropped with CLERK: grants on ITEMS, procedure P_COUNT; membership of FU"
                                             << "Dropped with CLERK:\r\ngrants on ITEMS\r\ngrants on procedure P_COUNT\r\n"
                                                "membership of FU";
        // Typing clerk selects the listed CLERK, so the note names CLERK as stored.
        QTest::newRow("typed in another case") << QStringList{"type clerk"}
                                               << "Dropped with CLERK: grants on ITEMS, procedure P_COUNT; membership of FU"
                                               << "Dropped with CLERK:\r\ngrants on ITEMS\r\ngrants on procedure P_COUNT\r\n"
                                                  "membership of FU";
        // The quoted sales has no grants and no members, so the note is empty and Show is hidden.
        // Its twin SALES has members, but they do not count here.
        QTest::newRow("quoted, nothing to take, beside its twin") << QStringList{"click sales"} << "" << "";
        // Two members make the word plural: "memberships of FU, JO". The Show text puts one entry
        // per line, with CRLF between them.
        QTest::newRow("upper-case twin with members") << QStringList{"click SALES"} << "Dropped with SALES: memberships of FU, JO"
                                                      << "Dropped with SALES:\r\nmembership of FU\r\nmembership of JO";
        // Note lines are joined by a bare "\n", while the Show text uses CRLF. Lines follow list
        // order, and a name that needs quoting appears quoted.
        QTest::newRow("two picked: a line for each, in list order")
            << QStringList{"click CLERK", "click sales team"}
            << "Dropped with \"sales team\": grants on ITEMS\n"
               "Dropped with CLERK: grants on ITEMS, procedure P_COUNT; membership of FU"
            << "Dropped with \"sales team\":\r\ngrants on ITEMS\r\nDropped with CLERK:\r\ngrants on ITEMS\r\n"
               "grants on procedure P_COUNT\r\nmembership of FU";
    }
    void dropSaysWhatGoesWithTheRole()
    {
        QFETCH(QStringList, picked);
        QFETCH(QString, line);
        QFETCH(QString, shown);
        // CLERK gets SELECT on ITEMS, EXECUTE on P_COUNT and user FU. "sales team" gets INSERT on
        // ITEMS. SALES gets users FU and JO. The quoted sales gets nothing.
        RoleScreen s(Roles + QStringList{
            "CREATE TABLE ITEMS (ID INTEGER)",
            "CREATE PROCEDURE P_COUNT RETURNS (N INTEGER) AS BEGIN N = 1; SUSPEND; END",
            "GRANT SELECT ON ITEMS TO CLERK",
            "GRANT EXECUTE ON PROCEDURE P_COUNT TO CLERK",
            "GRANT INSERT ON ITEMS TO \"sales team\"",
            "GRANT CLERK TO USER FU",
            "GRANT SALES TO USER FU",
            "GRANT SALES TO USER JO",
        });
        // Read after the picks, so a typed name also counts as the listed role it selected.
        QStringList dropped;
        for (const QString &step : picked) {
            const QString name = step.section(' ', 1);
            if (step.startsWith("click "))
                ui::clickItem(s.roles(), name);
            else
                ui::type(s.name(), name);
        }
        dropped = s.selected();
        auto *note = ui::find<QLabel>(s.screen.get(), "LblSqlNote");
        auto *show = ui::find<QPushButton>(s.screen.get(), "CmdShowDependents");
        QCOMPARE(note->text(), line);
        // Show is visible exactly when the row expects something to show.
        QCOMPARE(!show->isHidden(), !shown.isEmpty());
        if (!shown.isEmpty()) {
            ui::click(show);
            QCOMPARE(s.context.sink.messages, QStringList{shown});
        }
        ui::click(s.button());
        QVERIFY(s.context.sink.errors.isEmpty());
        QCOMPARE(s.catalogue(), sorted(minus(Listed, dropped)));
        // After the drop, no privilege row may name the role, either as grantee (RDB$USER) or as
        // the object granted (RDB$RELATION_NAME), which is where a membership names the role.
        for (const QString &role : dropped) {
            const QString quoted = "'" + role + "'";
            QCOMPARE(s.db->column("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = " + quoted
                                  + " OR RDB$RELATION_NAME = " + quoted),
                     QStringList{"0"});
        }
        // After the drop the screen is shown again with nothing picked, so the note is empty.
        QCOMPARE(note->text(), QString()); // shown again, nothing is picked
    }

    // A role whose name only stands quoted, picked after a change of mind to
    // its twin: the note, the statement and the drop are the picked role's.
    void hostileRoleDroppedBesideItsTwin_data() { hostile::addRows(); }
    // hostile::addRows supplies the role name in table, its twin, and written, the form the role
    // takes in SQL. FU is a member of the role and JO of the twin.
    void hostileRoleDroppedBesideItsTwin()
    {
        QFETCH(QString, table); // the role's name here
        QFETCH(QString, twin);
        QFETCH(QString, written);
        RoleScreen s({"CREATE ROLE " + written, "CREATE ROLE " + sqlIdentifier(twin), "GRANT " + written + " TO FU",
                      "GRANT " + sqlIdentifier(twin) + " TO JO"});
        // The click sequence table, table, twin, twin, table toggles each pick on and off, so only
        // the role itself ends up picked.
        for (const QString &role : {table, table, twin, twin, table})
            ui::clickItem(s.roles(), role);
        QCOMPARE(s.name()->text(), table);
        QCOMPARE(s.statement()->text(), "DROP ROLE " + written);
        QCOMPARE(ui::find<QLabel>(s.screen.get(), "LblSqlNote")->text(),
                 "Dropped with " + written + ": membership of FU");
        ui::click(s.button());
        QCOMPARE(s.context.sink.errors, QStringList());
        // Only RDB$ADMIN and the twin are left.
        QCOMPARE(s.catalogue(), sorted({"RDB$ADMIN", twin}));
        // Membership rows ('M') other than SYSDBA's: FU's membership went with the dropped role,
        // and only JO's membership of the twin remains.
        QCOMPARE(s.db->unpaddedColumn("SELECT TRIM(TRAILING FROM RDB$USER) || ' ' || TRIM(TRAILING FROM RDB$RELATION_NAME) "
                                      "FROM RDB$USER_PRIVILEGES WHERE RDB$PRIVILEGE = 'M' AND RDB$USER <> 'SYSDBA'"),
                 QStringList{"JO " + twin});
    }

    // A reserved word and a name of 32 characters are both sent as typed, and the server refuses
    // them.
    void serverRefusalIsShownAndLeavesNoTransaction_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("serverText");
        QTest::newRow("reserved word") << "select" << "Token unknown";
        QTest::newRow("name over 31 bytes") << QString(32, QLatin1Char('R')) << "Name longer than database column size";
    }
    // A refused add reports one error and rolls back, leaving no transaction open and the
    // catalogue unchanged. The next add then runs and commits on its own, and the error count
    // stays at one.
    void serverRefusalIsShownAndLeavesNoTransaction()
    {
        QFETCH(QString, typed);
        QFETCH(QString, serverText);
        RoleScreen s(Roles);
        ui::type(s.name(), typed);
        ui::click(s.button());
        QCOMPARE(s.context.sink.errors.size(), 1);
        QVERIFY2(s.context.sink.errors.first().contains(serverText), qPrintable(s.context.sink.errors.first()));
        QVERIFY(!s.context.session.SessionConnection->activeTransaction());
        QCOMPARE(s.catalogue(), sorted(Listed));
        // The next statement runs and is committed on its own.
        ui::type(s.name(), "auditor");
        ui::click(s.button());
        QCOMPARE(s.context.sink.errors.size(), 1);
        QVERIFY(s.catalogue().contains("AUDITOR"));
    }

    // A connection object without parameters is set after the screen was shown without one.
    // Clicking Add then runs nothing and reports no error.
    void connectionWithoutParametersRunsNothing()
    {
        RoleScreen s(Roles, false);
        s.context.session.SessionConnection = std::make_unique<TSQLConnection>();
        ui::type(s.name(), "auditor");
        ui::click(s.button());
        QVERIFY(s.context.sink.errors.isEmpty());
        QCOMPARE(s.catalogue(), sorted(Listed));
    }
};

QTEST_MAIN(FrmAddRemRolesTest)
#include "tst_frmaddremroles.moc"
