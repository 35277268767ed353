// Table permissions and the viewers it opens, driven by name against a real Firebird database.
#include "kit/ui/TEdit.h"
#include "kit/ui/TRadioGroup.h"
#include "schema/ui/TFrmIndexes.h"
#include "security/ui/TFrmAddRemUsers.h"
#include "security/ui/TFrmPermissions.h"
#include "security/ui/TFrmTblPerm.h"
#include "security/ui/TFrmUserPerm.h"
#include "session/DbError.h"
#include "tests/security/GrantsFixture.h"

#include <QCoreApplication>
#include <QtTest>

namespace {

// "orders" and ORDERS are two tables; U1 and U2 are users because they hold a privilege.
const QStringList Setup = {
    "CREATE TABLE T1 (A INTEGER, B INTEGER)",
    "CREATE TABLE T2 (A INTEGER)",
    "CREATE TABLE \"My Table\" (A INTEGER)",
    "CREATE TABLE \"orders\" (A INTEGER)",
    "CREATE TABLE ORDERS (A INTEGER)",
    "CREATE ROLE R1",
    "GRANT INSERT ON ORDERS TO U1",
    "GRANT INSERT ON ORDERS TO U2",
};

// Test fixture over GrantsFixture for the permissions screen. Each accessor looks its widget up by
// object name under screen at every call, so open() must run before any of them, and none keeps a
// widget across a second open().
struct Permissions : GrantsFixture {
    using GrantsFixture::GrantsFixture;
    // Stays null until open(); every accessor below searches under it.
    TFrmPermissions *screen = nullptr;

    // Shows the permissions screen again and keeps the reference it returns;
    // rolesModeIsKeptBetweenShows calls this a second time to check which choices survive a new
    // show.
    void open() { screen = &show<TFrmPermissions>(); }
    TListBox *tables() { return list(screen, "LstTables"); }
    TListBox *privilegeList() { return list(screen, "LstAvailPermissions"); }
    TListBox *grantees() { return list(screen, "LstUsers"); }
    TRadioGroup *operation() { return ui::find<TRadioGroup>(screen, "RGModeGR"); }
    TRadioGroup *granteeMode() { return ui::find<TRadioGroup>(screen, "RGModeUR"); }
    TEdit *edit() { return ui::find<TEdit>(screen, "TxtSql"); }
    QPushButton *commit() { return button(screen, "CmdCommit"); }
    // Clicks every table, then every privilege, then every grantee, each in the order given. A
    // name listed twice is clicked twice, and viewUsersForThePickedTable uses that to click T1 off
    // again.
    void pick(const QStringList &tableNames, const QStringList &privilegeNames, const QStringList &granteeNames)
    {
        for (const QString &name : tableNames)
            ui::clickItem(tables(), name);
        for (const QString &name : privilegeNames)
            ui::clickItem(privilegeList(), name);
        for (const QString &name : granteeNames)
            ui::clickItem(grantees(), name);
    }
    // What the test changed: the setup's own INSERT grants left out.
    QStringList changed() const
    {
        // Rows come from privileges() as grantee, privilege letter, relation and a trailing type
        // value, for example "U1 S T1 8".
        QStringList rows = privileges();
        // removeAll drops every copy of the two setup rows, so tests can compare only what they
        // granted; a revoke that touches neither row leaves them to be removed here as well.
        rows.removeAll("U1 I ORDERS 8");
        rows.removeAll("U2 I ORDERS 8");
        return rows;
    }
};

// Builds an embedded database from the setup statements, wraps it in a fixture that is connected
// or not according to the flag, and shows the screen at once. The first show is where the
// unconnected case posts its message.
std::unique_ptr<Permissions> permissions(const QStringList &setup = Setup, bool connected = true)
{
    // The fixture takes ownership of the database made here.
    auto p = std::make_unique<Permissions>(TestDatabase::embedded(setup), connected);
    p->open();
    return p;
}

}

// Each private slot runs as one test; a slot ending in _data supplies the rows that QFETCH reads
// in the slot of the same name.
class FrmPermissionsTest : public QObject {
    Q_OBJECT

private slots:
    void showWithoutConnectionObjectRefusesToFill()
    {
        // Built without a connection object, so showing the screen posts a single message and
        // fills nothing.
        auto p = permissions(Setup, false);
        QCOMPARE(p->context.sink.messages,
                 QStringList({"Must select connection data first before you can\n\rgrant or revoke permissions."}));
        // No tables are read when there is no connection.
        QCOMPARE(p->tables()->count(), 0);
    }

    void firstShowWithOneTableComposesEmptyParts()
    {
        auto p = permissions();
        // Lower-case "orders" comes after every upper-case name, and "My Table" is listed without
        // quotes.
        QCOMPARE(p->tables()->Items(), QStringList({"My Table", "ORDERS", "T1", "T2", "orders"}));
        QCOMPARE(p->privilegeList()->Items(),
                 QStringList({"ALL", "SELECT", "DELETE", "INSERT", "UPDATE", "REFERENCES"}));
        QCOMPARE(p->label(p->screen, "LblUsers"), QString("User List"));
        QCOMPARE(p->grantees()->Items(), QStringList({"PUBLIC", "SYSDBA", "U1", "U2"}));
        ui::clickItem(p->tables(), "T1");
        // The privilege and grantee parts are still empty, which leaves two blanks after GRANT and
        // nothing after TO.
        QCOMPARE(p->edit()->text(), QString("GRANT  ON T1 TO ;"));
        // Commit and Show SQL stay off until a table, a privilege and a grantee are all picked;
        // viewing users needs only a table, while viewing tables needs a grantee.
        QVERIFY(!p->commit()->isEnabled());
        QVERIFY(!p->button(p->screen, "CmdShowSQL")->isEnabled());
        QVERIFY(p->button(p->screen, "CmdTblToUsers")->isEnabled());
        QVERIFY(!p->button(p->screen, "CmdUserToTbls")->isEnabled());
        QCOMPARE(p->commit()->text(), QString("Grant/Revoke"));
        QVERIFY(p->context.sink.errors.isEmpty());
    }

    void commitRunsOneStatementPerTable_data()
    {
        // mode is the index clicked in the operation radio group: 0 grants and 1 revokes.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("composed");
        QTest::addColumn<QStringList>("after");
        // Two users times two privileges times two tables give these eight rows.
        const QStringList both = {"U1 S T1 8", "U1 S T2 8", "U1 U T1 8", "U1 U T2 8",
                                  "U2 S T1 8", "U2 S T2 8", "U2 U T1 8", "U2 U T2 8"};
        // Clicking index 0 while the group is already at 0 changes nothing, so the caption keeps
        // its neutral text.
        QTest::newRow("grant: the caption stays neutral until the mode changes")
            << 0 << Setup << "Grant/Revoke" << "GRANT SELECT,UPDATE ON T1,T2 TO U1,U2;" << both;
        // The setup first grants the same eight rows, so once the revoke runs, only the setup
        // INSERT rows remain, and changed() removes them, leaving an empty list.
        QTest::newRow("revoke") << 1
                                << Setup + QStringList{"GRANT SELECT, UPDATE ON T1 TO U1, U2",
                                                       "GRANT SELECT, UPDATE ON T2 TO U1, U2"}
                                << "Revoke Permission" << "REVOKE SELECT,UPDATE ON T1,T2 FROM U1,U2;" << QStringList();
    }
    void commitRunsOneStatementPerTable()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, setup);
        QFETCH(QString, caption);
        QFETCH(QString, composed);
        QFETCH(QStringList, after);
        auto p = permissions(setup);
        // The operation is chosen before the picks, so the statement is composed in that mode from
        // the start.
        ui::clickRadio(p->operation(), mode);
        p->pick({"T1", "T2"}, {"SELECT", "UPDATE"}, {"U1", "U2"});
        // Names are joined by commas with no blanks, and the statement ends with a semicolon.
        QCOMPARE(p->edit()->text(), composed);
        QCOMPARE(p->commit()->text(), caption);
        QVERIFY(p->commit()->isEnabled());
        // Show SQL copies the composed text to the context clipboard, which is checked on the next
        // line.
        ui::click(p->button(p->screen, "CmdShowSQL"));
        QCOMPARE(p->context.clip.text(), composed);
        ui::click(p->commit());
        QCOMPARE(p->context.sink.errors, QStringList());
        // Still what the button runs: every picked table.
        QCOMPARE(p->edit()->text(), composed);
        // Rows for both T1 and T2 show that the commit reached every picked table, not only the
        // last one clicked.
        QCOMPARE(p->changed(), after);
    }

    // A picked table or grantee is acted on and viewed as itself, never as
    // the twin its name would reach written bare or trimmed.
    void namesThatNeedQuotesLandOnTheirOwnObject_data()
    {
        // tables are clicked in order; granteeMode is 0 for users and 1 for roles; viewer is the
        // object name of the view button pressed after the commit.
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<int>("granteeMode");
        QTest::addColumn<QString>("grantee");
        QTest::addColumn<QString>("composed");
        QTest::addColumn<QStringList>("granted");
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<QStringList>("viewed");
        // "My Table" needs quotes for its blank, and "orders" needs them so it does not reach
        // ORDERS.
        QTest::newRow("blank inside, lower case beside its upper case")
            << QStringList({"My Table", "orders"}) << 0 << "U1" << "GRANT SELECT ON \"My Table\",\"orders\" TO U1;"
            << QStringList({"U1 S My Table 8", "U1 S orders 8"})
            << "CmdTblToUsers" << QStringList({"SYSDBA", "U1"});
        // The leading blank shows up in the row as a second space before LEAD.
        QTest::newRow("table with a leading blank, beside its twin")
            << QStringList{" LEAD"} << 0 << "U1" << "GRANT SELECT ON \" LEAD\" TO U1;"
            << QStringList{"U1 S  LEAD 8"} << "CmdTblToUsers" << QStringList({"SYSDBA", "U1"});
        // In role mode, " R" holds SELECT on T1 only; the twin R holds SELECT on T2, so viewing "
        // R" must list T1 alone.
        QTest::newRow("role with a leading blank, beside its twin")
            << QStringList{"T1"} << 1 << " R" << "GRANT SELECT ON T1 TO \" R\";"
            << QStringList{" R S T1 13"} << "CmdUserToTbls" << QStringList{"T1"};
    }
    // The extra setup adds twins that hold privileges, so a grant or a view that reached the bare
    // or trimmed name would show up as a wrong row.
    void namesThatNeedQuotesLandOnTheirOwnObject()
    {
        QFETCH(QStringList, tables);
        QFETCH(int, granteeMode);
        QFETCH(QString, grantee);
        QFETCH(QString, composed);
        QFETCH(QStringList, granted);
        QFETCH(QString, viewer);
        QFETCH(QStringList, viewed);
        // Twins of " LEAD" and " R" that hold privileges of their own.
        auto p = permissions(Setup + QStringList{"CREATE TABLE \" LEAD\" (A INTEGER)", "CREATE TABLE LEAD (A INTEGER)",
                                                 "CREATE ROLE \" R\"", "CREATE ROLE R", "GRANT SELECT ON LEAD TO U2",
                                                 "GRANT SELECT ON T2 TO R"});
        // Taken before the commit, so that subtracting it leaves only the rows this commit added.
        const QStringList before = p->changed();
        ui::clickRadio(p->granteeMode(), granteeMode);
        p->pick(tables, {"SELECT"}, {grantee});
        QCOMPARE(p->edit()->text(), composed);
        ui::click(p->commit());
        QCOMPARE(p->context.sink.errors, QStringList());
        QCOMPARE(p->edit()->text(), composed);
        QStringList added = p->changed();
        // removeOne takes away a single copy for each earlier row, so a duplicate row made by the
        // commit would still show.
        for (const QString &row : before)
            added.removeOne(row);
        QCOMPARE(added, granted);

        ui::click(p->button(p->screen, qPrintable(viewer)));
        // With two tables picked, the table viewer opens for the one clicked last, for example
        // "orders" in the first row.
        QCOMPARE(p->context.session.SelectedName, viewer == "CmdTblToUsers" ? tables.last() : grantee);
        // The viewer's list must hold the objects of the exact quoted name, not those of its twin.
        QCOMPARE(p->list(&ui::screen<TFrmUserPerm>(p->context), "LstUserPerm")->Items(), viewed);
    }

    // The commit runs what is picked at the click: a switch of the grantee
    // list or of the operation never leaves it armed with names the list no
    // longer shows, nor with no grantee at all. The edit shows all of what
    // the button runs, and the button runs all of it or nothing.
    void whatRunsIsWhatIsPicked_data()
    {
        // Each step is a verb, then an optional name; statement is the edit text after all steps,
        // armed is the expected state of both buttons, and error is a text the single error must
        // contain, or empty when none is expected.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("armed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("granted");
        // Switching the grantee mode empties the picked grantees, so the statement loses its TO
        // part and the buttons go off.
        QTest::newRow("switched to roles: the users picked before are gone")
            << QStringList({"table T1", "privilege SELECT", "grantee U1", "roles"}) << "GRANT SELECT ON T1 TO ;" << false
            << "" << QStringList();
        QTest::newRow("a role picked then: granted to it alone")
            << QStringList({"table T1", "privilege SELECT", "grantee U1", "roles", "grantee R1"})
            << "GRANT SELECT ON T1 TO R1;" << true << "" << QStringList({"R1 S T1 13"});
        QTest::newRow("switched back to users: the role picked before is gone")
            << QStringList({"roles", "table T1", "privilege SELECT", "grantee R1", "users"}) << "GRANT SELECT ON T1 TO ;"
            << false << "" << QStringList();
        // Switching to revoke with no grantee picked composes FROM with nothing after it and
        // leaves the buttons off.
        QTest::newRow("operation switched with no grantee picked: nothing to run")
            << QStringList({"table T1", "privilege SELECT", "revoke"}) << "REVOKE SELECT ON T1 FROM ;" << false << ""
            << QStringList();
        // After the commit, picking DELETE composes a statement that again names both tables and
        // both privileges, not just the last table.
        QTest::newRow("a pick after a commit over two tables: the statement names both again")
            << QStringList({"table T1", "table T2", "privilege SELECT", "grantee U1", "commit", "privilege DELETE"})
            << "GRANT SELECT,DELETE ON T1,T2 TO U1;" << true << ""
            << QStringList({"U1 D T1 8", "U1 D T2 8", "U1 S T1 8", "U1 S T2 8"});
        // Typed text has no semicolon and replaces the composed statement; only U2 gets DELETE on
        // T1, nothing goes to U1.
        QTest::newRow("typed over with two tables picked: the typed statement runs")
            << QStringList({"table T1", "table T2", "privilege SELECT", "grantee U1", "typed GRANT DELETE ON T1 TO U2"})
            << "GRANT DELETE ON T1 TO U2" << true << "" << QStringList({"U2 D T1 8"});
        // T2 is dropped after the picks, so the commit fails naming T2 and T1 keeps no grant
        // either: both tables succeed or neither does.
        QTest::newRow("one of two tables dropped meanwhile: neither is granted")
            << QStringList({"table T1", "table T2", "privilege SELECT", "grantee U1", "gone T2"})
            << "GRANT SELECT ON T1,T2 TO U1;" << true << "T2" << QStringList();
    }
    void whatRunsIsWhatIsPicked()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, statement);
        QFETCH(bool, armed);
        QFETCH(QString, error);
        QFETCH(QStringList, granted);
        auto p = permissions();
        // The steps run in order; any verb not matched below, such as "commit", clicks the commit
        // button.
        for (const QString &step : steps) {
            // section(' ', 1) keeps everything after the first blank, so a typed step gets its
            // whole statement with its inner spaces.
            const QString verb = step.section(' ', 0, 0);
            const QString name = step.section(' ', 1);
            if (verb == "table")
                ui::clickItem(p->tables(), name);
            else if (verb == "privilege")
                ui::clickItem(p->privilegeList(), name);
            else if (verb == "grantee")
                ui::clickItem(p->grantees(), name);
            else if (verb == "roles" || verb == "users")
                ui::clickRadio(p->granteeMode(), verb == "roles" ? 1 : 0);
            else if (verb == "revoke")
                ui::clickRadio(p->operation(), 1);
            else if (verb == "typed")
                ui::type(p->edit(), name);
            else if (verb == "gone")
                p->db->exec({"DROP TABLE " + name});
            else
                ui::click(p->commit());
        }
        QCOMPARE(p->edit()->text(), statement);
        QCOMPARE(p->commit()->isEnabled(), armed);
        QCOMPARE(p->button(p->screen, "CmdShowSQL")->isEnabled(), armed);
        // The commit is clicked only when it is enabled; an unarmed row just checks that nothing
        // was written.
        if (armed)
            ui::click(p->commit());
        if (error.isEmpty()) {
            QCOMPARE(p->context.sink.errors, QStringList());
        } else {
            // On failure: exactly one error, the edit still holds what ran, and no transaction is
            // left open on the session connection.
            QCOMPARE(p->context.sink.errors.size(), 1);
            QVERIFY2(p->context.sink.errors.first().contains(error), qPrintable(p->context.sink.errors.first()));
            QCOMPARE(p->edit()->text(), statement);
            QVERIFY(!p->context.session.SessionConnection->activeTransaction());
        }
        QCOMPARE(p->changed(), granted);
    }

    // Pressing "Show Roles" before any connection makes no connection object:
    // every screen that needs one goes on saying that none has been chosen.
    void noConnectionObjectUntilOpenConnection_data()
    {
        // screen is the object name of another screen to show modally; message is the single
        // message it must post.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("message");
        QTest::newRow("roles") << "TFrmAddRemRoles"
                               << "Must select connection data first before you can\n\radd or remove any roles.";
        QTest::newRow("membership") << "TFrmUserInRoles"
                                    << "Must select connection data first before you can add or remove any role information";
        QTest::newRow("permissions") << "TFrmPermissions"
                                     << "Must select connection data first before you can\n\rgrant or revoke permissions.";
        QTest::newRow("foreign keys") << "TFrmFK"
                                      << "Must select connection data first before you can\r\nadd or remove any index information";
        QTest::newRow("browser") << "TFrmShowTbls"
                                 << "Must select connection data first before you can\n\radd or remove any roles.";
    }
    void noConnectionObjectUntilOpenConnection()
    {
        QFETCH(QString, screen);
        QFETCH(QString, message);
        // No connection object: the first show has already posted one message.
        auto p = permissions(Setup, false);
        // Switching to roles tries to read roles, which posts a second message, yet it must not
        // create a session connection.
        ui::clickRadio(p->granteeMode(), 1);
        QCOMPARE(p->context.sink.messages.size(), 2);
        QVERIFY(p->context.sink.errors.isEmpty());
        QVERIFY(!p->context.session.SessionConnection);
        // Cleared so that the comparison below sees only the message from the other screen.
        p->context.sink.clear();

        Screen *other = &ui::screen(p->context, screen);
        QVERIFY(other);
        // Hidden before showModal so that it is shown through the context's show path.
        other->hide();
        p->context.shows.showModal(*other);
        QCOMPARE(p->context.sink.messages, QStringList({message}));
        QVERIFY(!p->context.session.SessionConnection);
    }

    void typedStatementIsWhatRunsAndARefusalIsShown()
    {
        auto p = permissions();
        // The picks compose the statement first, and the typing then replaces it entirely.
        p->pick({"T1"}, {"DELETE"}, {"U2"});
        QCOMPARE(p->edit()->text(), QString("GRANT DELETE ON T1 TO U2;"));
        ui::type(p->edit(), "GRANT DELETE ON NO_SUCH_TABLE TO U2");
        ui::click(p->commit());
        // The server's refusal arrives as one error naming the missing table.
        QCOMPARE(p->context.sink.errors.size(), 1);
        QVERIFY2(p->context.sink.errors.first().contains("NO_SUCH_TABLE"), qPrintable(p->context.sink.errors.first()));
        // The refused text stays in the edit so that it can be corrected and run again.
        QCOMPARE(p->edit()->text(), QString("GRANT DELETE ON NO_SUCH_TABLE TO U2"));
        ui::type(p->edit(), "GRANT DELETE ON T2 TO U2");
        ui::click(p->commit());
        // Only the second typed statement took effect; the composed DELETE on T1 never ran.
        QCOMPARE(p->changed(), QStringList({"U2 D T2 8"}));
    }

    void rolesModeIsKeptBetweenShows()
    {
        auto p = permissions();
        // A user is picked before the switch to roles, which drops that pick.
        p->pick({"T1"}, {"SELECT"}, {"U1"});
        ui::clickRadio(p->granteeMode(), 1);
        QCOMPARE(p->label(p->screen, "LblUsers"), QString("Role List"));
        // In role mode the list shows RDB$ADMIN ahead of R1.
        QCOMPARE(p->grantees()->Items(), QStringList({"RDB$ADMIN", "R1"}));
        QCOMPARE(p->edit()->text(), QString("GRANT SELECT ON T1 TO ;"));
        ui::clickItem(p->grantees(), "R1");
        QCOMPARE(p->edit()->text(), QString("GRANT SELECT ON T1 TO R1;"));
        ui::click(p->commit());
        QCOMPARE(p->changed(), QStringList({"R1 S T1 13"}));

        // Revoke is chosen before the new show, to check that the operation resets while the
        // grantee mode is kept.
        ui::clickRadio(p->operation(), 1);
        p->open();
        // The operation goes back to grant, while the grantee mode stays on roles.
        QCOMPARE(p->operation()->ItemIndex(), 0);
        QCOMPARE(p->granteeMode()->ItemIndex(), 1);
        QCOMPARE(p->label(p->screen, "LblUsers"), QString("Role List"));
        QCOMPARE(p->grantees()->Items(), QStringList({"RDB$ADMIN", "R1"}));
        QCOMPARE(p->commit()->text(), QString("Grant/Revoke"));
        QVERIFY(!p->commit()->isEnabled());
        // The privilege stays picked; the table and the role went with the lists.
        QCOMPARE(p->edit()->text(), QString("GRANT SELECT ON  TO ;"));
        QCOMPARE(p->privilegeList()->selectedItems().size(), 1);

        // Switching back to users reads the user list again with no message, since a connection
        // exists.
        ui::clickRadio(p->granteeMode(), 0);
        QCOMPARE(p->label(p->screen, "LblUsers"), QString("User List"));
        QCOMPARE(p->grantees()->Items(), QStringList({"PUBLIC", "SYSDBA", "U1", "U2"}));
        QVERIFY(p->context.sink.messages.isEmpty());
    }

    // The table clicked last was clicked off: the view is of the one still picked.
    void viewUsersForThePickedTable()
    {
        // U2 gets SELECT on T2 so that the table viewer has a grantee to list.
        auto p = permissions(Setup + QStringList{"GRANT SELECT ON T2 TO U2"});
        // The second click on T1 deselects it, so only T2 is left picked.
        p->pick({"T2", "T1", "T1"}, {}, {});
        QCOMPARE(p->tables()->selectedItems().size(), 1);
        ui::click(p->button(p->screen, "CmdTblToUsers"));
        QCOMPARE(p->context.session.SelectedName, QString("T2"));
        QCOMPARE(p->context.session.PermViewMode, QString("TABLE"));
        auto &viewer = ui::screen<TFrmUserPerm>(p->context);
        QVERIFY(viewer.isVisible());
        QCOMPARE(p->label(&viewer, "LblInstructions"), QString("List of Users"));
        // The viewer's query puts the picked name in as a quoted literal.
        QCOMPARE(p->memo(&viewer, "TxtSql"),
                 QString("SELECT DISTINCT RDB$USER FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = 'T2' AND RDB$OBJECT_TYPE = 0"));
        // SYSDBA is listed beside U2 as a row of RDB$USER_PRIVILEGES for T2.
        QCOMPARE(p->list(&viewer, "LstUserPerm")->Items(), QStringList({"SYSDBA", "U2"}));
        // The grantees of a table lead nowhere.
        ui::clickItem(p->list(&viewer, "LstUserPerm"), "U2");
        // Clicking a grantee in the table view opens no further screen.
        QCOMPARE(p->shownNames(), QStringList({"TFrmPermissions", "TFrmUserPerm"}));
        // The viewer leaves the session connection closed afterwards.
        QVERIFY(!p->context.session.SessionConnection->Connected());
    }

    // Tables of a grantee, its privileges on one, and every screen left open
    // working on after the viewers closed the session connection.
    void tablesOfAGranteeThenItsPrivileges()
    {
        // A column-level UPDATE on A and B gives U1 two UPDATE rows on T1.
        auto p = permissions(Setup + QStringList{"GRANT UPDATE (A, B) ON T1 TO U1"});
        auto &indexes = ui::screen<TFrmIndexes>(p->context);
        // Opened modeless before the viewers, to check that it keeps working after they close the
        // connection.
        p->context.shows.showModeless(indexes);

        ui::clickItem(p->grantees(), "U1");
        ui::click(p->button(p->screen, "CmdUserToTbls"));
        QCOMPARE(p->context.session.SelectedName, QString("U1"));
        QCOMPARE(p->context.session.PermViewMode, QString("USER"));
        auto &tables = ui::screen<TFrmUserPerm>(p->context);
        QCOMPARE(p->label(&tables, "LblInstructions"), QString("Click table name to view permissions."));
        // ORDERS comes from U1's setup INSERT grant, and T1 from the column grant above.
        QCOMPARE(p->list(&tables, "LstUserPerm")->Items(), QStringList({"ORDERS", "T1"}));
        QVERIFY(!p->context.session.SessionConnection->Connected());

        ui::clickItem(p->list(&tables, "LstUserPerm"), "T1");
        QCOMPARE(p->context.session.SelectedTable, QString("T1"));
        auto &grants = ui::screen<TFrmTblPerm>(p->context);
        // One UPDATE entry for each granted column.
        QCOMPARE(p->list(&grants, "LstUserPerm")->Items(), QStringList({"UPDATE", "UPDATE"}));
        QVERIFY(!p->context.session.SessionConnection->Connected());
        QCOMPARE(p->shownNames(), QStringList({"TFrmPermissions", "TFrmIndexes", "TFrmUserPerm", "TFrmTblPerm"}));
        grants.hide();
        tables.hide();

        // The index editor left open beside them.
        ui::clickItem(p->list(&indexes, "LstTableNames"), "T1");
        // The index screen still reads T1's fields after the viewers closed the connection.
        QCOMPARE(p->list(&indexes, "LstFldNames")->Items(), QStringList({"A", "B"}));

        // The screen that opened the viewers: a mode switch reads, a commit writes.
        ui::click(p->button(p->screen, "CmdUserToTbls"));
        tables.hide();
        QVERIFY(!p->context.session.SessionConnection->Connected());
        // The mode switch has to read roles even though the connection is closed.
        ui::clickRadio(p->granteeMode(), 1);
        QCOMPARE(p->grantees()->Items(), QStringList({"RDB$ADMIN", "R1"}));
        p->pick({"T2"}, {"INSERT"}, {"R1"});
        ui::click(p->button(p->screen, "CmdUserToTbls"));
        tables.hide();
        QVERIFY(!p->context.session.SessionConnection->Connected());
        // The commit still writes after the viewers closed the connection, with no error and no
        // message.
        ui::click(p->commit());
        QCOMPARE(p->context.sink.errors, QStringList());
        QCOMPARE(p->context.sink.messages, QStringList());
        QVERIFY(p->changed().contains("R1 I T2 13"));
    }

    // The user screen beside the main menu, after a viewer closed the
    // connection: users live in the server's security database.
    void userScreenWorksOnAfterAViewer()
    {
        // Users live in the server's security database, so this test needs a running server rather
        // than the embedded one.
        auto db = TestDatabase::server(Setup);
        if (!db->isValid())
            QSKIP("no loopback test server is running");
        Permissions p(std::move(db));
        p.open();
        auto &users = ui::screen<TFrmAddRemUsers>(p.context);
        p.context.shows.showModeless(users);
        // The process id makes the name differ between test runs in separate processes.
        const QString name = QStringLiteral("KG%1").arg(QCoreApplication::applicationPid());
        // Declared after p, so it is destroyed first and its drop runs while p.db is still alive,
        // even when a failing QCOMPARE returns early.
        struct Drop {
            const TestDatabase &db;
            QString name;
            ~Drop()
            {
                // DbError is swallowed for the case where the user was never created.
                try {
                    db.exec({"DROP USER " + name});
                } catch (const DbError &) {
                    // never made
                }
            }
        } drop{*p.db, name};

        ui::clickItem(p.grantees(), "U1");
        // Opening and hiding the viewer closes the session connection before the user screen is
        // used.
        ui::click(p.button(p.screen, "CmdUserToTbls"));
        ui::screen<TFrmUserPerm>(p.context).hide();
        QVERIFY(!p.context.session.SessionConnection->Connected());

        ui::type(ui::find<TEdit>(&users, "TxtUserName"), name);
        ui::type(ui::find<TEdit>(&users, "TxtPassword1"), "secret");
        ui::type(ui::find<TEdit>(&users, "TxtPassword2"), "secret");
        // Adding the user must go through with no error even though the session connection is
        // closed.
        ui::click(p.button(&users, "CmdAddRemUN"));
        QCOMPARE(p.context.sink.errors, QStringList());
        // Reads the security table directly to confirm that the user now exists.
        QCOMPARE(p.db->column("SELECT SEC$USER_NAME FROM SEC$USERS WHERE SEC$USER_NAME = '" + name + "'"),
                 QStringList({name}));
    }
};

// Builds the test executable's main; the .moc include is needed because the Q_OBJECT class is
// defined in this .cpp file.
QTEST_MAIN(FrmPermissionsTest)
#include "tst_frmpermissions.moc"
