// The security screens over a database whose names only stand in a statement
// between double quotes, each beside a twin that the same name written bare
// (or trimmed, or upper-cased) would reach: every statement lands on the
// picked object, and every view shows that object's own rows.
#include "kit/ui/TComboBox.h"
#include "kit/ui/TEdit.h"
#include "kit/ui/TRadioGroup.h"
#include "kit/ui/TStringGrid.h"
#include "security/ui/TFrmEffectivePerm.h"
#include "security/ui/TFrmPermissions.h"
#include "security/ui/TFrmRolesForUser.h"
#include "security/ui/TFrmStrayGrants.h"
#include "security/ui/TFrmTbl4Role.h"
#include "security/ui/TFrmTblPerm.h"
#include "security/ui/TFrmUserInRoles.h"
#include "security/ui/TFrmUserPerm.h"
#include "session/SqlText.h"
#include "tests/security/GrantsFixture.h"
#include "tests/support/HostileNames.h"
#include "tests/support/ServerUsers.h"

#include <QtTest>

namespace {

// "Mixed" and MIXED are users because they hold privileges; "Sales Team" and
// SALES_TEAM are roles. The table and its grantees hold one set of privileges,
// the twin and the twins of the grantees another, so a statement or a view
// that reaches a twin shows.
QStringList setup(const QString &table, const QString &twin, const QString &user = "Mixed",
                  const QString &twinUser = "MIXED")
{
    const QString t = sqlIdentifier(table), w = sqlIdentifier(twin);
    return {
        "CREATE TABLE " + t + " (A INTEGER)",
        "CREATE TABLE " + w + " (A INTEGER)",
        "CREATE ROLE \"Sales Team\"",
        "CREATE ROLE SALES_TEAM",
        "GRANT DELETE ON " + t + " TO " + sqlIdentifier(user),
        "GRANT INSERT ON " + t + " TO ROLE \"Sales Team\"",
        "GRANT UPDATE ON " + w + " TO " + sqlIdentifier(twinUser),
        "GRANT REFERENCES ON " + w + " TO ROLE SALES_TEAM",
    };
}

// Picks name, changes its mind to twin and back: what is picked at the end is name alone.
void pickAfterAChangeOfMind(TListBox *list, const QString &name, const QString &twin)
{
    for (const QString &item : {name, name, twin, twin, name})
        ui::clickItem(list, item);
}

QStringList sorted(QStringList items)
{
    for (QString &item : items)
        item = unpaddedName(item);
    items.sort();
    return items;
}

QStringList added(const QStringList &before, QStringList after)
{
    for (const QString &row : before)
        after.removeOne(row);
    return after;
}

// A grid's rows, each as its cells joined by "|".
QStringList rows(const TStringGrid *grid)
{
    QStringList lines;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << grid->Cells(c, r);
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

}

class SecurityNamesTest : public QObject {
    Q_OBJECT

private slots:
    // Granted and revoked on the picked table to the picked user or role,
    // and the viewers of that table and that grantee show its own rows.
    void permissionsLandOnThePickedObjects_data() { hostile::addRows(); }
    void permissionsLandOnThePickedObjects()
    {
        QFETCH(QString, table);
        QFETCH(QString, twin);
        QFETCH(QString, written);
        GrantsFixture f(TestDatabase::embedded(setup(table, twin)));
        const QStringList before = f.privileges();
        auto &screen = f.show<TFrmPermissions>();
        TListBox *tables = f.list(&screen, "LstTables");
        TListBox *grantees = f.list(&screen, "LstUsers");
        auto *edit = ui::find<TEdit>(&screen, "TxtSql");
        struct Grantee {
            int mode;
            QString name, twin, written, row;
        };
        for (const Grantee &g : {Grantee{0, "Mixed", "MIXED", "\"Mixed\"", "Mixed S " + table + " 8"},
                                 Grantee{1, "Sales Team", "SALES_TEAM", "\"Sales Team\"", "Sales Team S " + table + " 13"}}) {
            ui::clickRadio(ui::find<TRadioGroup>(&screen, "RGModeGR"), 0);
            ui::clickRadio(ui::find<TRadioGroup>(&screen, "RGModeUR"), g.mode);
            if (tables->SelCount() == 0) {
                pickAfterAChangeOfMind(tables, table, twin);
                ui::clickItem(f.list(&screen, "LstAvailPermissions"), "SELECT");
            }
            pickAfterAChangeOfMind(grantees, g.name, g.twin);
            const QString grant = "GRANT SELECT ON " + written + " TO " + g.written + ";";
            QCOMPARE(edit->text(), grant);
            ui::click(f.button(&screen, "CmdCommit"));
            QCOMPARE(f.context.sink.errors, QStringList());
            QCOMPARE(added(before, f.privileges()), QStringList{g.row});

            // Who holds what on the picked table, and what the picked grantee holds.
            ui::click(f.button(&screen, "CmdTblToUsers"));
            auto &viewer = ui::screen<TFrmUserPerm>(f.context);
            QCOMPARE(f.memo(&viewer, "TxtSql"),
                     "SELECT DISTINCT RDB$USER FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = " + sqlQuoted(table)
                         + " AND RDB$OBJECT_TYPE = 0");
            QCOMPARE(sorted(f.list(&viewer, "LstUserPerm")->Items()), QStringList({"Mixed", "SYSDBA", "Sales Team"}));
            viewer.hide();
            ui::click(f.button(&screen, "CmdUserToTbls"));
            QCOMPARE(f.list(&viewer, "LstUserPerm")->Items(), QStringList{table});
            ui::clickItem(f.list(&viewer, "LstUserPerm"), table);
            auto &privileges = ui::screen<TFrmTblPerm>(f.context);
            QCOMPARE(sorted(f.list(&privileges, "LstUserPerm")->Items()),
                     QStringList({g.mode == 0 ? "DELETE" : "INSERT", "SELECT"}));
            privileges.hide();
            viewer.hide();

            ui::clickRadio(ui::find<TRadioGroup>(&screen, "RGModeGR"), 1);
            QCOMPARE(edit->text(), "REVOKE SELECT ON " + written + " FROM " + g.written + ";");
            ui::click(f.button(&screen, "CmdCommit"));
            QCOMPARE(f.context.sink.errors, QStringList());
            QCOMPARE(f.privileges(), before);
        }
    }

    // A viewer opened from the permissions screen shows the picked table or
    // grantee, also when the item clicked last is its twin, clicked again to
    // take it off; with nothing picked there is nothing to view.
    void viewersShowThePickedObject_data() { hostile::addRows(); }
    void viewersShowThePickedObject()
    {
        QFETCH(QString, table);
        QFETCH(QString, twin);
        // On the server: the effective permissions read its users, and an
        // embedded engine cannot open the security database another test's
        // engine holds.
        auto db = TestDatabase::server(setup(table, twin));
        if (!db->isValid())
            QSKIP("needs the loopback test server");
        GrantsFixture f(std::move(db));
        auto &screen = f.show<TFrmPermissions>();
        TListBox *tables = f.list(&screen, "LstTables");
        TListBox *grantees = f.list(&screen, "LstUsers");
        for (const QString &item : {table, twin, twin})
            ui::clickItem(tables, item);
        for (const char *item : {"Mixed", "MIXED", "MIXED"})
            ui::clickItem(grantees, item);

        ui::click(f.button(&screen, "CmdTblToUsers"));
        auto &viewer = ui::screen<TFrmUserPerm>(f.context);
        QCOMPARE(f.context.session.SelectedName, table);
        QCOMPARE(sorted(f.list(&viewer, "LstUserPerm")->Items()), QStringList({"Mixed", "SYSDBA", "Sales Team"}));
        viewer.hide();
        ui::click(f.button(&screen, "CmdUserToTbls"));
        QCOMPARE(f.context.session.SelectedName, QString("Mixed"));
        QCOMPARE(f.list(&viewer, "LstUserPerm")->Items(), QStringList{table});
        viewer.hide();
        ui::click(f.button(&screen, "CmdEffectivePerm"));
        QCOMPARE(f.context.session.SelectedName, table);
        QCOMPARE(ui::find<TComboBox>(&ui::screen<TFrmEffectivePerm>(f.context), "CmbTable")->currentText(), table);
        ui::screen<TFrmEffectivePerm>(f.context).hide();

        ui::clickItem(tables, table);
        ui::clickItem(grantees, "Mixed");
        QVERIFY(!f.button(&screen, "CmdTblToUsers")->isEnabled());
        QVERIFY(!f.button(&screen, "CmdUserToTbls")->isEnabled());
    }

    // A role given to a user and taken back, and the chain of views from the
    // user through the role to its privileges on the table.
    void membershipLandsOnThePickedRoleAndUser_data() { hostile::addRows(); }
    void membershipLandsOnThePickedRoleAndUser()
    {
        QFETCH(QString, table);
        QFETCH(QString, twin);
        GrantsFixture f(TestDatabase::embedded(setup(table, twin) + QStringList{"GRANT SALES_TEAM TO MIXED"}));
        const QStringList before = f.privileges();
        auto &screen = f.show<TFrmUserInRoles>();
        pickAfterAChangeOfMind(f.list(&screen, "LstRoles"), "Sales Team", "SALES_TEAM");
        pickAfterAChangeOfMind(f.list(&screen, "LstUser"), "Mixed", "MIXED");
        QCOMPARE(ui::find<TEdit>(&screen, "TxtSqlStatement")->text(), QString("GRANT \"Sales Team\" TO \"Mixed\""));
        ui::click(f.button(&screen, "CmdUserInRole"));
        QCOMPARE(f.context.sink.errors, QStringList());
        QCOMPARE(added(before, f.privileges()), QStringList{"Mixed M Sales Team 8"});

        ui::click(f.button(&screen, "CmdRoles4User"));
        auto &roles = ui::screen<TFrmRolesForUser>(f.context);
        TListBox *roleList = f.list(&roles, "LstUserRole");
        QCOMPARE(sorted(roleList->Items()), QStringList{"Sales Team"});
        ui::clickItem(roleList, 0);
        auto &tables = ui::screen<TFrmTbl4Role>(f.context);
        QCOMPARE(f.list(&tables, "LstUserPerm")->Items(), QStringList{table});
        ui::clickItem(f.list(&tables, "LstUserPerm"), table);
        auto &grants = ui::screen<TFrmTblPerm>(f.context);
        QCOMPARE(f.list(&grants, "LstUserPerm")->Items(), QStringList{"INSERT"});
        grants.hide();
        tables.hide();
        roles.hide();

        // The users of the picked role, not of its twin.
        ui::clickRadio(ui::find<TRadioGroup>(&screen, "RGRUMode"), 1);
        ui::click(f.button(&screen, "CmdUsers4Role"));
        QCOMPARE(sorted(roleList->Items()), QStringList{"Mixed"});
        roles.hide();

        ui::clickRadio(ui::find<TRadioGroup>(&screen, "RGRemAddMode"), 1);
        QCOMPARE(ui::find<TEdit>(&screen, "TxtSqlStatement")->text(), QString("REVOKE \"Sales Team\" FROM \"Mixed\""));
        ui::click(f.button(&screen, "CmdUserInRole"));
        QCOMPARE(f.context.sink.errors, QStringList());
        QCOMPARE(f.privileges(), before);
    }

    // A role and a table may share a name: the users of the role are its
    // members, the users of the table hold privileges on it. A user's tables
    // are tables, not the procedures he may run.
    void roleAndTableOfOneNameKeepTheirOwnRows()
    {
        GrantsFixture f(TestDatabase::embedded({"CREATE TABLE \"Sales Team\" (A INTEGER)", "CREATE ROLE \"Sales Team\"",
                                                "CREATE PROCEDURE P AS BEGIN END", "GRANT SELECT ON \"Sales Team\" TO U1",
                                                "GRANT EXECUTE ON PROCEDURE P TO U1", "GRANT \"Sales Team\" TO U2",
                                                "GRANT \"Sales Team\" TO U3", "GRANT INSERT ON \"Sales Team\" TO U3"}));
        auto &membership = f.show<TFrmUserInRoles>();
        ui::clickRadio(ui::find<TRadioGroup>(&membership, "RGRUMode"), 1);
        ui::clickItem(f.list(&membership, "LstRoles"), "Sales Team");
        ui::click(f.button(&membership, "CmdUsers4Role"));
        auto &members = ui::screen<TFrmRolesForUser>(f.context);
        QCOMPARE(sorted(f.list(&members, "LstUserRole")->Items()), QStringList({"U2", "U3"}));
        members.hide();
        membership.hide();

        auto &permissions = f.show<TFrmPermissions>();
        ui::clickItem(f.list(&permissions, "LstTables"), "Sales Team");
        ui::click(f.button(&permissions, "CmdTblToUsers"));
        auto &viewer = ui::screen<TFrmUserPerm>(f.context);
        QCOMPARE(sorted(f.list(&viewer, "LstUserPerm")->Items()), QStringList({"SYSDBA", "U1", "U3"}));
        viewer.hide();
        ui::clickItem(f.list(&permissions, "LstUsers"), "U1");
        ui::click(f.button(&permissions, "CmdUserToTbls"));
        QCOMPARE(f.list(&viewer, "LstUserPerm")->Items(), QStringList{"Sales Team"});
        ui::clickItem(f.list(&viewer, "LstUserPerm"), "Sales Team");
        auto &privileges = ui::screen<TFrmTblPerm>(f.context);
        QCOMPARE(f.list(&privileges, "LstUserPerm")->Items(), QStringList{"SELECT"});
        privileges.hide();
        viewer.hide();
        // A member of the role of that name: his privileges on the table, not his membership.
        ui::clickItem(f.list(&permissions, "LstUsers"), "U1");
        ui::clickItem(f.list(&permissions, "LstUsers"), "U3");
        ui::click(f.button(&permissions, "CmdUserToTbls"));
        QCOMPARE(f.list(&viewer, "LstUserPerm")->Items(), QStringList{"Sales Team"});
        ui::clickItem(f.list(&viewer, "LstUserPerm"), "Sales Team");
        QCOMPARE(f.list(&privileges, "LstUserPerm")->Items(), QStringList{"INSERT"});
    }

    // Who may do what on the picked table: its own grantees, not its twin's.
    void effectivePermissionsOnThePickedTable_data() { hostile::addRows(); }
    void effectivePermissionsOnThePickedTable()
    {
        QFETCH(QString, table);
        QFETCH(QString, twin);
        // Only users the server knows are listed: these two are made for the test.
        const QString pid = QString::number(QCoreApplication::applicationPid());
        const QString user = "Mixed_" + pid, twinUser = "MIXED_" + pid;
        auto db = TestDatabase::server(setup(table, twin, user, twinUser));
        if (!db->isValid())
            QSKIP("needs the loopback test server");
        GrantsFixture f(std::move(db));
        ServerUsers users(*f.db);
        users.create(user, "pw");
        users.create(twinUser, "pw");
        f.context.session.SelectedName = twin;
        f.context.session.PermViewMode = QStringLiteral("TABLE");
        auto &screen = f.show<TFrmEffectivePerm>();
        auto *tables = ui::find<TComboBox>(&screen, "CmbTable");
        ui::pick(tables, table);
        QCOMPARE(tables->currentText(), table);
        const QStringList shown = rows(ui::find<TStringGrid>(&screen, "StrGrdPerm"));
        QCOMPARE(shown.filter(user + "|"), QStringList{user + "||||yes via user|"});
        QCOMPARE(shown.filter("Sales Team (role)|"), QStringList{"Sales Team (role)||yes via role Sales Team|||"});
        // The twins of the grantees hold nothing here, wherever they are listed.
        QCOMPARE(shown.filter("SALES_TEAM (role)|"), QStringList{"SALES_TEAM (role)|||||"});
        QCOMPARE(shown.filter(twinUser + "|"), QStringList{twinUser + "|||||"});
    }

    // A grant to a user the server no longer knows, taken back from the
    // picked table's grantee alone.
    void strayGrantRevokedFromThePickedTable_data() { hostile::addRows(); }
    void strayGrantRevokedFromThePickedTable()
    {
        QFETCH(QString, table);
        QFETCH(QString, twin);
        QFETCH(QString, written);
        const QString pid = QString::number(QCoreApplication::applicationPid());
        const QString user = "Mixed_" + pid, twinUser = "MIXED_" + pid;
        auto db = TestDatabase::server(setup(table, twin, user, twinUser));
        if (!db->isValid())
            QSKIP("needs the loopback test server");
        GrantsFixture f(std::move(db));
        ServerUsers users(*f.db);
        users.create(user, "pw");
        users.create(twinUser, "pw");
        // Gone behind the program's back: its grant points nowhere, its twin's does not.
        users.drop(user);
        auto &screen = f.show<TFrmStrayGrants>();
        auto *lines = ui::find<TStringGrid>(&screen, "StrGrdGrants");
        const QStringList shown = rows(lines);
        const QString line = "grantee not found|USER \"" + user + "\"|DELETE ON " + written + "|REVOKE DELETE ON "
                             + written + " FROM USER \"" + user + "\"";
        const int row = int(shown.indexOf(line));
        QVERIFY2(row >= 0, qPrintable(f.label(&screen, "LblNote") + "\n" + shown.join("\n")));
        QCOMPARE(shown.filter("USER " + twinUser), QStringList());
        ui::clickCell(lines, 0, row);
        const QString revoke = "REVOKE DELETE ON " + written + " FROM USER \"" + user + "\";";
        QCOMPARE(f.memo(&screen, "MmoSql"), revoke);
        const QStringList before = f.privileges();
        ui::click(f.button(&screen, "CmdCommit"));
        QCOMPARE(f.context.sink.errors, QStringList());
        QStringList expected = before;
        expected.removeOne(user + " D " + table + " 8");
        QCOMPARE(f.privileges(), expected);
    }
};

QTEST_MAIN(SecurityNamesTest)
#include "tst_securitynames.moc"
