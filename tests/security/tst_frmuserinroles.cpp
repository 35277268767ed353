// Role membership and the roles-of-a-user view, driven by name against a real Firebird database.
#include "kit/ui/TEdit.h"
#include "kit/ui/TRadioGroup.h"
#include "security/ui/TFrmRolesForUser.h"
#include "security/ui/TFrmTbl4Role.h"
#include "security/ui/TFrmTblPerm.h"
#include "security/ui/TFrmUserInRoles.h"
#include "tests/security/GrantsFixture.h"

#include <QtTest>

namespace {

// U1 and U2 are users because they hold a privilege; R1 holds privileges of
// its own; " R" and R are twins that only the leading blank tells apart.
const QStringList Setup = {
    "CREATE TABLE T1 (A INTEGER, B INTEGER)",
    "CREATE ROLE R1",
    "CREATE ROLE R2",
    "CREATE ROLE \"Sales Team\"",
    "CREATE ROLE \" R\"",
    "CREATE ROLE R",
    "GRANT SELECT ON T1 TO U1",
    "GRANT SELECT ON T1 TO U2",
    "GRANT SELECT ON T1 TO R1",
    "GRANT UPDATE (A) ON T1 TO R1",
};

struct Membership : GrantsFixture {
    using GrantsFixture::GrantsFixture;
    // Null until open() runs, and every accessor below dereferences it, so open() must come first;
    // after a second open() it holds whatever show() returned then.
    TFrmUserInRoles *screen = nullptr;

    void open() { screen = &show<TFrmUserInRoles>(); }
    TListBox *users() { return list(screen, "LstUser"); }
    TListBox *roles() { return list(screen, "LstRoles"); }
    TRadioGroup *userMode() { return ui::find<TRadioGroup>(screen, "RGRUMode"); }
    TRadioGroup *grantMode() { return ui::find<TRadioGroup>(screen, "RGRemAddMode"); }
    QPushButton *commit() { return button(screen, "CmdUserInRole"); }
    QString statement() { return ui::find<TEdit>(screen, "TxtSqlStatement")->text(); }
    // Clicks each item in turn, and a click on an already picked item takes it off again, so
    // passing the same name twice turns it off and back on, as the revoke check does.
    void click(TListBox *list, const QStringList &items)
    {
        for (const QString &item : items)
            ui::clickItem(list, item);
    }
    // Keeps only the catalogue rows carrying the membership code M, written as "grantee M role 8",
    // for example "U1 M R1 8"; table privilege rows are dropped.
    QStringList memberships() const { return privileges().filter(" M "); }
};

// Builds a fresh embedded database from setup and shows the screen at once; connected=false builds
// the fixture without connection data, so the screen's refusal path can run.
std::unique_ptr<Membership> membership(const QStringList &setup = Setup, bool connected = true)
{
    auto m = std::make_unique<Membership>(TestDatabase::embedded(setup), connected);
    m->open();
    return m;
}

}

class FrmUserInRolesTest : public QObject {
    Q_OBJECT

private slots:
    // Without connection data the screen shows one message, repeats it in LblInfo and fills
    // neither list.
    void showWithoutConnectionObjectRefusesToFill()
    {
        auto m = membership(Setup, false);
        const QString text = "Must select connection data first before you can add or remove any role information";
        QCOMPARE(m->context.sink.messages, QStringList({text}));
        QCOMPARE(m->label(m->screen, "LblInfo"), text);
        QCOMPARE(m->users()->count(), 0);
        QCOMPARE(m->roles()->count(), 0);
    }

    void showListsBothAndResetsTheScreen()
    {
        auto m = membership();
        // U1 and U2 appear only because Setup grants them SELECT; R1 holds grants too but is left
        // out because it is a role.
        QCOMPARE(m->users()->Items(), QStringList({"PUBLIC", "SYSDBA", "U1", "U2"}));
        // Roles are listed as the catalogue gives them, and " R" keeps its leading blank beside
        // its twin R.
        QCOMPARE(m->roles()->Items(), QStringList({"RDB$ADMIN", "R1", "R2", "Sales Team", " R", "R"}));
        QCOMPARE(m->commit()->text(), QString("Grant Roles To User"));
        QVERIFY(!m->commit()->isEnabled());
        QVERIFY(!m->button(m->screen, "CmdUsers4Role")->isEnabled());

        // A click in one list while the other has no current item composes nothing.
        ui::clickItem(m->users(), "U1");
        QCOMPARE(m->statement(), QString());
        QVERIFY(!m->commit()->isEnabled());

        // Picks a user and a role and flips both radio groups, then opens the screen again to
        // check that the show clears the statement, resets both groups to 0 and clears the
        // selection.
        ui::clickItem(m->roles(), "R1");
        ui::clickRadio(m->grantMode(), 1);
        ui::clickRadio(m->userMode(), 1);
        m->open();
        QCOMPARE(m->statement(), QString());
        QVERIFY(!m->commit()->isEnabled());
        QCOMPARE(m->grantMode()->ItemIndex(), 0);
        QCOMPARE(m->userMode()->ItemIndex(), 0);
        // The caption after the reopen reads "Grant Roles on User", not the "Grant Roles To User"
        // of the first show, so the show and the mode switch set it in different ways.
        QCOMPARE(m->commit()->text(), QString("Grant Roles on User"));
        QVERIFY(m->button(m->screen, "CmdRoles4User")->isEnabled());
        QVERIFY(!m->button(m->screen, "CmdUsers4Role")->isEnabled());
        // Because the reset left the roles list with no current item, the next user click composes
        // nothing.
        QCOMPARE(m->users()->selectedItems().size(), 0);
        ui::clickItem(m->users(), "U2");
        QCOMPARE(m->statement(), QString());
        QVERIFY(m->context.sink.errors.isEmpty());
    }

    // Each row gives the users and roles to click, the GRANT expected, the memberships read back
    // afterwards and the REVOKE composed once the mode is switched.
    void grantThenRevoke_data()
    {
        QTest::addColumn<QStringList>("users");
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QString>("grant");
        QTest::addColumn<QStringList>("granted");
        QTest::addColumn<QString>("revoke");
        QTest::newRow("two users, two roles")
            << QStringList({"U1", "U2"}) << QStringList({"R1", "R2"}) << "GRANT R1,R2 TO U1,U2"
            << QStringList({"U1 M R1 8", "U1 M R2 8", "U2 M R1 8", "U2 M R2 8"}) << "REVOKE R1,R2 FROM U1,U2";
        QTest::newRow("one user, one role: the current items")
            << QStringList({"U1"}) << QStringList({"R2"}) << "GRANT R2 TO U1" << QStringList({"U1 M R2 8"})
            << "REVOKE R2 FROM U1";
        QTest::newRow("a role named with a blank is granted whole")
            << QStringList({"U2"}) << QStringList({"R1", "Sales Team"}) << "GRANT R1,\"Sales Team\" TO U2"
            << QStringList({"U2 M R1 8", "U2 M Sales Team 8"}) << "REVOKE R1,\"Sales Team\" FROM U2";
        // The expected row has two blanks after M because the role name " R" brings its own
        // leading blank.
        QTest::newRow("a role with a leading blank, beside its twin")
            << QStringList({"U1"}) << QStringList({" R"}) << "GRANT \" R\" TO U1" << QStringList({"U1 M  R 8"})
            << "REVOKE \" R\" FROM U1";
    }
    // Grants the picks, reads the memberships back from the catalogue, then revokes the same picks
    // and expects no membership to remain.
    void grantThenRevoke()
    {
        QFETCH(QStringList, users);
        QFETCH(QStringList, roles);
        QFETCH(QString, grant);
        QFETCH(QStringList, granted);
        QFETCH(QString, revoke);
        auto m = membership();
        m->click(m->users(), users);
        m->click(m->roles(), roles);
        QCOMPARE(m->statement(), grant);
        ui::click(m->commit());
        QCOMPARE(m->context.sink.errors, QStringList());
        QCOMPARE(m->memberships(), granted);

        // Switching to remove mode recomposes the statement from the current picks, without any
        // new click.
        ui::clickRadio(m->grantMode(), 1);
        QCOMPARE(m->statement(), revoke);
        // A further click (off and on again) composes the same.
        m->click(m->users(), {users.last(), users.last()});
        QCOMPARE(m->statement(), revoke);
        ui::click(m->commit());
        QCOMPARE(m->context.sink.errors, QStringList());
        QCOMPARE(m->memberships(), QStringList());
    }

    // grantMode sets GRANT or REVOKE and the caption's verb; userMode only changes the caption
    // wording and which view button is enabled, and leaves the statement text unchanged.
    void modesSetTheCaptionAndTheStatement()
    {
        auto m = membership();
        m->click(m->users(), {"U1"});
        m->click(m->roles(), {"R1"});
        QCOMPARE(m->statement(), QString("GRANT R1 TO U1"));
        ui::clickRadio(m->grantMode(), 1);
        QCOMPARE(m->commit()->text(), QString("Revoke Roles on User"));
        QCOMPARE(m->statement(), QString("REVOKE R1 FROM U1"));
        ui::clickRadio(m->userMode(), 1);
        QCOMPARE(m->commit()->text(), QString("Revoke Role on Users"));
        QCOMPARE(m->statement(), QString("REVOKE R1 FROM U1"));
        QVERIFY(!m->button(m->screen, "CmdRoles4User")->isEnabled());
        QVERIFY(m->button(m->screen, "CmdUsers4Role")->isEnabled());
        ui::clickRadio(m->grantMode(), 0);
        QCOMPARE(m->commit()->text(), QString("Grant Role on Users"));
        QCOMPARE(m->statement(), QString("GRANT R1 TO U1"));
        ui::clickRadio(m->grantMode(), 1);
        // Copying puts the current statement on the fixture's clipboard, here the REVOKE after the
        // last switch.
        ui::click(m->button(m->screen, "CmdCopySQL"));
        QCOMPARE(m->context.clip.text(), QString("REVOKE R1 FROM U1"));
    }

    // The button runs what the switch and the picks say at the click,
    // read back from the catalogue.
    void whatRunsIsWhatIsPicked_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("armed");
        QTest::addColumn<QStringList>("memberships");
        QTest::newRow("switched to remove after composing: the revoke runs")
            << QStringList({"user U1", "role R1", "revoke"}) << "REVOKE R1 FROM U1" << true << QStringList();
        QTest::newRow("switched back to grant: the grant runs")
            << QStringList({"user U1", "role R2", "revoke", "grant"}) << "GRANT R2 TO U1" << true
            << QStringList({"U1 M R1 8", "U1 M R2 8"});
        QTest::newRow("a user taken off again is not granted")
            << QStringList({"user U1", "user U2", "user U2", "role R2"}) << "GRANT R2 TO U1" << true
            << QStringList({"U1 M R1 8", "U1 M R2 8"});
        QTest::newRow("the only role taken off: nothing to run")
            << QStringList({"user U2", "role R2", "role R2"}) << "" << false << QStringList({"U1 M R1 8"});
        QTest::newRow("users picked last by dragging across the list: each is granted")
            << QStringList({"role R2", "drag U1 U2"}) << "GRANT R2 TO U1,U2" << true
            << QStringList({"U1 M R1 8", "U1 M R2 8", "U2 M R2 8"});
    }
    // Each step is a verb and its names: user and role click one item, drag selects from the first
    // name to the second, and any other verb sets grantMode to 1 for revoke and to 0 otherwise.
    void whatRunsIsWhatIsPicked()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, statement);
        QFETCH(bool, armed);
        QFETCH(QStringList, memberships);
        // U1 already holds R1 before any step, so "U1 M R1 8" stays in the expected rows unless a
        // revoke runs.
        auto m = membership(Setup + QStringList{"GRANT R1 TO U1"});
        for (const QString &step : steps) {
            // section(' ', 0, 0) takes the first word and section(' ', 1) takes the rest; "drag U1
            // U2" gives "U1" from field 1 and "U2" from field 2.
            const QString verb = step.section(' ', 0, 0);
            if (verb == "user")
                ui::clickItem(m->users(), step.section(' ', 1));
            else if (verb == "drag")
                ui::dragItems(m->users(), step.section(' ', 1, 1), step.section(' ', 2));
            else if (verb == "role")
                ui::clickItem(m->roles(), step.section(' ', 1));
            else
                ui::clickRadio(m->grantMode(), verb == "revoke" ? 1 : 0);
        }
        QCOMPARE(m->statement(), statement);
        // armed is whether the commit button is enabled; once the only role is taken off, the
        // statement is empty, the button is disabled and the click is skipped.
        QCOMPARE(m->commit()->isEnabled(), armed);
        if (armed)
            ui::click(m->commit());
        QCOMPARE(m->context.sink.errors, QStringList());
        QCOMPARE(m->memberships(), memberships);
    }

    // R2 is dropped after the screen listed it, so the server refuses the grant; its error must
    // name the role, the statement stays in the edit box and no membership is added.
    void refusedStatementShowsTheServersText()
    {
        auto m = membership();
        m->db->exec({"DROP ROLE R2"});
        m->click(m->users(), {"U1"});
        m->click(m->roles(), {"R2"});
        QCOMPARE(m->statement(), QString("GRANT R2 TO U1"));
        ui::click(m->commit());
        QCOMPARE(m->context.sink.errors.size(), 1);
        QVERIFY2(m->context.sink.errors.first().contains("R2"), qPrintable(m->context.sink.errors.first()));
        QCOMPARE(m->statement(), QString("GRANT R2 TO U1"));
        QCOMPARE(m->memberships(), QStringList());
    }

    // A view button pressed with nothing picked only shows the message and opens no other screen.
    void viewButtonsWantASelection_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("roles of a user") << 0 << "CmdRoles4User" << "Must select a user first!";
        QTest::newRow("users of a role") << 1 << "CmdUsers4Role" << "Must select a role first!";
    }
    void viewButtonsWantASelection()
    {
        QFETCH(int, mode);
        QFETCH(QString, button);
        QFETCH(QString, message);
        auto m = membership();
        ui::clickRadio(m->userMode(), mode);
        ui::click(m->button(m->screen, qPrintable(button)));
        QCOMPARE(m->context.sink.messages, QStringList({message}));
        QCOMPARE(m->shownNames(), QStringList({"TFrmUserInRoles"}));
    }

    // Membership, the user's roles, the role's tables, the role's privileges on one table.
    void rolesOfUserLeadToTheRolesPrivileges_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("embedded") << "embedded";
        QTest::newRow("server") << "server";
    }
    // Follows the chain from the membership screen through three viewers; the server row is
    // skipped when TestDatabase::make returns an invalid database.
    void rolesOfUserLeadToTheRolesPrivileges()
    {
        QFETCH(QString, where);
        auto db = TestDatabase::make(where, Setup + QStringList{"GRANT R1 TO U1"});
        if (!db->isValid())
            QSKIP("no loopback test server is running");
        Membership m(std::move(db));
        m.open();
        m.click(m.users(), {"U1"});
        ui::click(m.button(m.screen, "CmdRoles4User"));
        // The hand-over to the viewer goes through the session: SelectedName and RoleViewMode are
        // set before TFrmRolesForUser is shown.
        QCOMPARE(m.context.session.SelectedName, QString("U1"));
        QCOMPARE(m.context.session.RoleViewMode, QString("USER"));

        auto &roles = ui::screen<TFrmRolesForUser>(m.context);
        QVERIFY(roles.isVisible());
        QCOMPARE(m.label(&roles, "LblInstructions"), QString("Click role name to view permissions."));
        QCOMPARE(m.memo(&roles, "TxtSql"), QString("SELECT DISTINCT RDB$RELATION_NAME \r\nFROM RDB$USER_PRIVILEGES \r\n"
                                                   "WHERE RDB$USER = 'U1' AND \r\nRDB$PRIVILEGE = 'M'"));
        TListBox *roleList = m.list(&roles, "LstUserRole");
        QCOMPARE(roleList->count(), 1);
        // The role name comes back from RDB$RELATION_NAME padded, so it trims to "R1" but is not
        // equal to it, and the click hands on the padded text unchanged.
        const QString listed = roleList->item(0)->text();
        QCOMPARE(listed.trimmed(), QString("R1"));
        QVERIFY2(listed != "R1", "listed as the server returns it, blanks included");

        ui::clickItem(roleList, 0);
        QCOMPARE(m.context.session.SelectedName, listed);
        auto &tables = ui::screen<TFrmTbl4Role>(m.context);
        QCOMPARE(m.list(&tables, "LstUserPerm")->Items(), QStringList({"T1"}));

        ui::clickItem(m.list(&tables, "LstUserPerm"), "T1");
        QCOMPARE(m.context.session.SelectedTable, QString("T1"));
        QCOMPARE(m.context.session.PermViewMode, QString("USER"));
        auto &grants = ui::screen<TFrmTblPerm>(m.context);
        // Sorted because the privilege query fixes no row order; SELECT and UPDATE are R1's own
        // grants from Setup.
        QStringList words = m.list(&grants, "LstUserPerm")->Items();
        words.sort();
        QCOMPARE(words, QStringList({"SELECT", "UPDATE"}));
        // The viewers leave the session connection closed after their reads.
        QVERIFY(!m.context.session.SessionConnection->Connected());
        QCOMPARE(m.context.session.RoleViewMode, QString("USER"));
        QCOMPARE(m.context.session.SelectedName, listed);
        // Every screen in the chain, the membership screen included, was shown modal.
        for (const auto &shown : m.context.shows.shown)
            QVERIFY(shown.modal);
        QCOMPARE(m.shownNames(), QStringList({"TFrmUserInRoles", "TFrmRolesForUser", "TFrmTbl4Role", "TFrmTblPerm"}));

        // Back on the membership screen after the viewer closed the connection.
        grants.hide();
        tables.hide();
        roles.hide();
        m.click(m.roles(), {"R2"});
        ui::click(m.commit());
        QCOMPARE(m.context.sink.errors, QStringList());
        QCOMPARE(m.memberships(), QStringList({"U1 M R1 8", "U1 M R2 8"}));
    }

    void usersOfRoleListRowsAndClicksOpenNothing_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("grantees");
        QTest::newRow("plain name") << "R1" << QStringList({"U1", "U2"});
        QTest::newRow("leading blank, beside its twin") << " R" << QStringList{"U1"};
        QTest::newRow("twin of the leading blank") << "R" << QStringList{"U2"};
    }
    // Same viewer in ROLE mode: the query embeds the role name as picked, blank included, so " R"
    // and R find different grantees, and a row click opens nothing further.
    void usersOfRoleListRowsAndClicksOpenNothing()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, grantees);
        auto m = membership(Setup + QStringList{"GRANT R1 TO U1", "GRANT R1 TO U2", "GRANT \" R\" TO U1", "GRANT R TO U2"});
        ui::clickRadio(m->userMode(), 1);
        m->click(m->roles(), {role});
        ui::click(m->button(m->screen, "CmdUsers4Role"));
        QCOMPARE(m->context.session.SelectedName, role);
        QCOMPARE(m->context.session.RoleViewMode, QString("ROLE"));
        auto &view = ui::screen<TFrmRolesForUser>(m->context);
        QCOMPARE(m->label(&view, "LblInstructions"), QString());
        QCOMPARE(m->memo(&view, "TxtSql"),
                 "SELECT RDB$USER \r\nFROM RDB$USER_PRIVILEGES \r\nWHERE RDB$RELATION_NAME = '" + role
                     + "' AND RDB$PRIVILEGE = 'M';");
        QStringList listed;
        // Grantee names are trimmed before comparing because the catalogue returns them padded.
        for (const QString &item : m->list(&view, "LstUserRole")->Items())
            listed << item.trimmed();
        listed.sort();
        QCOMPARE(listed, grantees);
        ui::clickItem(m->list(&view, "LstUserRole"), 0);
        QCOMPARE(m->shownNames(), QStringList({"TFrmUserInRoles", "TFrmRolesForUser"}));
        QCOMPARE(m->context.session.SelectedName, role);
    }
};

QTEST_MAIN(FrmUserInRolesTest)
#include "tst_frmuserinroles.moc"
