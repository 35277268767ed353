// The effective permissions screen and the report of grants that point
// nowhere, driven by name over the loopback test server (users live in its
// security database), read back from the catalogue where they change it.
#include "kit/ui/TComboBox.h"
#include "kit/ui/TRadioGroup.h"
#include "kit/ui/TStringGrid.h"
#include "kit/ui/TEdit.h"
#include "journal/ChangeJournal.h"
#include "security/ui/TFrmAddRemUsers.h"
#include "security/ui/TFrmEffectivePerm.h"
#include "security/ui/TFrmPermissions.h"
#include "security/ui/TFrmStrayGrants.h"
#include "session/SqlText.h"
#include "tests/security/GrantsFixture.h"
#include "tests/support/ServerUsers.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// One password serves every user created here, so a test can later log in as one of them with
// connectAs.
const QString Password = QStringLiteral("pw");

// Looks a grid up by its object name, such as "StrGrdPerm", under the given screen.
TStringGrid *grid(QWidget *screen, const char *name)
{
    return ui::find<TStringGrid>(screen, name);
}

TComboBox *combo(QWidget *screen, const char *name)
{
    return ui::find<TComboBox>(screen, name);
}

// Collects every entry in list order, so a comparison checks both which entries there are and
// their order.
QStringList items(const TComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// The cell of the row whose first column reads name, in the column headed header.
QString cell(const TStringGrid *table, const QString &name, const QString &header)
{
    // The loop has no break, so if two headers match, the last one wins.
    int column = -1;
    for (int c = 0; c < table->columnCount(); ++c) {
        if (table->horizontalHeaderItem(c)->text() == header)
            column = c;
    }
    // Rows are matched on column 0 only, so a user and a role of the same name would be found at
    // the first such row; the table view avoids this by suffixing role rows with " (role)".
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->Cells(0, row) == name)
            return table->Cells(column, row);
    }
    // A missing row yields a visible marker, not an empty string, because an empty cell is itself
    // an expected answer (no permission) and must not be confused with a row that is absent.
    return QStringLiteral("<no row %1>").arg(name);
}

QStringList column(const TStringGrid *table, int c)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << table->Cells(c, row);
    return texts;
}

// Gives -1 when no cell in the column holds the text, as QStringList::indexOf does.
int rowOf(const TStringGrid *table, int c, const QString &text)
{
    return int(column(table, c).indexOf(text));
}

}

// Most tests share one server fixture built once in initTestCase; the tests that need a different
// database, connection or clean catalogue build their own GrantsFixture locally and leave the
// shared one untouched.
class FrmEffectivePermTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GrantsFixture> m_fixture;
    // m_alice and m_bob hold the names that createAs returns, and the tests use those returned
    // names throughout rather than the requested ones.
    std::unique_ptr<ServerUsers> m_users;
    QString m_alice, m_bob;

    // Points the session at a user name or table name and a mode of "USER" or "TABLE" before
    // showing, because the screen takes its starting selection from these fields when it opens
    // (userMatrix checks that CmbUser then reads the given name).
    TFrmEffectivePerm &showFor(const QString &name, const QString &mode)
    {
        m_fixture->context.session.SelectedName = name;
        m_fixture->context.session.PermViewMode = mode;
        return m_fixture->show<TFrmEffectivePerm>();
    }

private slots:
    void initTestCase()
    {
        // Without the loopback server every test in the class is skipped, since all of them rely
        // on the shared fixture or on the server.
        if (!TestDatabase::serverAvailable())
            QSKIP("needs the loopback test server");
        // The quoted lower-case table, column and role names check that the screen quotes
        // identifiers and keeps their case.
        m_fixture = std::make_unique<GrantsFixture>(TestDatabase::server({
            "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)",
            "CREATE TABLE \"low t\" (ID INTEGER, \"v x\" INTEGER)",
            "CREATE VIEW V_T AS SELECT ID FROM T",
            "CREATE ROLE R_READ",
            "CREATE ROLE \"r lower\"",
        }));
        m_users = std::make_unique<ServerUsers>(*m_fixture->db);
        m_alice = m_users->createAs("EP_ALICE", Password);
        m_bob = m_users->createAs("ep bob", Password);
        // sqlIdentifier is needed because "ep bob" holds a space and lower case, so it can only
        // appear in a GRANT quoted.
        const QString alice = sqlIdentifier(m_alice), bob = sqlIdentifier(m_bob);
        // Each grant opens a different route for userMatrix to report: direct, column-only,
        // through PUBLIC, through a role, and with grant option.
        m_fixture->db->exec({
            "GRANT SELECT ON T TO " + alice,
            "GRANT UPDATE (V) ON T TO " + alice,
            "GRANT INSERT ON \"low t\" TO PUBLIC",
            "GRANT SELECT ON \"low t\" TO R_READ",
            "GRANT R_READ TO " + alice,
            "GRANT SELECT ON T TO " + bob + " WITH GRANT OPTION",
            "GRANT UPDATE (\"v x\") ON \"low t\" TO \"r lower\"",
            "GRANT \"r lower\" TO " + bob,
        });
    }

    // An empty role means no role is picked, and an empty expected value means the screen shows no
    // permission.
    void userMatrix_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("privilege");
        QTest::addColumn<QString>("expected");
        QTest::newRow("own grant") << "alice" << "" << "T" << "SELECT" << "yes via user";
        QTest::newRow("column-only UPDATE") << "alice" << "" << "T" << "UPDATE" << "columns V via user";
        QTest::newRow("PUBLIC") << "alice" << "" << "low t" << "INSERT" << "yes via PUBLIC";
        // Alice holds R_READ, but its SELECT on "low t" counts only while R_READ is picked in
        // CmbRole, so this row expects an empty cell.
        QTest::newRow("a role's grant counts only with the role") << "alice" << "" << "low t" << "SELECT" << "";
        QTest::newRow("with the role") << "alice" << "R_READ" << "low t" << "SELECT" << "yes via role R_READ";
        // With SELECT through R_READ, REFERENCES is shown as granted "via SELECT" even though
        // REFERENCES was never granted.
        QTest::newRow("a foreign key through SELECT") << "alice" << "R_READ" << "low t" << "REFERENCES"
                                                       << "yes via SELECT";
        QTest::newRow("a view") << "alice" << "" << "V_T (view)" << "SELECT" << "";
        QTest::newRow("a lower-case user passes nothing on") << "bob" << "" << "T" << "SELECT" << "yes via user";
        QTest::newRow("lower-case role, quoted column") << "bob" << "r lower" << "low t" << "UPDATE"
                                                        << "columns v x via role r lower";
        // SYSDBA is listed with every reason that applies at once: administrator, database owner
        // and table owner.
        QTest::newRow("SYSDBA") << "SYSDBA" << "" << "low t" << "DELETE"
                                << "yes with grant option via administrator (SYSDBA), database owner, table owner";
    }
    void userMatrix()
    {
        QFETCH(QString, who);
        QFETCH(QString, role);
        QFETCH(QString, table);
        QFETCH(QString, privilege);
        QFETCH(QString, expected);
        // "alice" and "bob" stand for the created users' real names; any other value, such as
        // "SYSDBA", is used as the user name as it is.
        const QString user = who == "alice" ? m_alice : who == "bob" ? m_bob : who;
        auto &screen = showFor(user, "USER");
        // Showing must raise no message or error, or later cell checks would read a screen that
        // failed to load.
        QCOMPARE(m_fixture->context.sink.messages + m_fixture->context.sink.errors, QStringList());
        QCOMPARE(combo(&screen, "CmbUser")->currentText(), user);
        // When no role is given the combo is left as it opens, which rolesOfferedAreThoseHeld
        // shows starts with "(no role)".
        if (!role.isEmpty())
            ui::pick(combo(&screen, "CmbRole"), role);
        QCOMPARE(cell(grid(&screen, "StrGrdPerm"), table, privilege), expected);
    }

    // Switching CmbUser rebuilds the role list from the new user's roles and refreshes the grid;
    // bob's PUBLIC INSERT shows the refresh happened.
    void rolesOfferedAreThoseHeld()
    {
        auto &screen = showFor(m_alice, "USER");
        QCOMPARE(items(combo(&screen, "CmbRole")), QStringList({"(no role)", "R_READ"}));
        ui::pick(combo(&screen, "CmbUser"), m_bob);
        QCOMPARE(items(combo(&screen, "CmbRole")), QStringList({"(no role)", "r lower"}));
        QCOMPARE(cell(grid(&screen, "StrGrdPerm"), "low t", "INSERT"), QString("yes via PUBLIC"));
    }

    // In table mode the grid turns around: rows are users and roles for one table, and role rows
    // carry a " (role)" suffix.
    void tableMatrix()
    {
        auto &screen = showFor("low t", "TABLE");
        QVERIFY(!combo(&screen, "CmbUser")->isVisible());
        QCOMPARE(combo(&screen, "CmbTable")->currentText(), QString("low t"));
        const TStringGrid *table = grid(&screen, "StrGrdPerm");
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QString("User or Role"));
        QCOMPARE(cell(table, m_alice, "INSERT"), QString("yes via PUBLIC"));
        // Alice's SELECT on "low t" comes only through R_READ, and this view counts no role for a
        // user row, so the cell is empty.
        QCOMPARE(cell(table, m_alice, "SELECT"), QString());
        QCOMPARE(cell(table, "PUBLIC", "INSERT"), QString("yes via PUBLIC"));
        QCOMPARE(cell(table, "R_READ (role)", "SELECT"), QString("yes via role R_READ"));
        QCOMPARE(cell(table, "r lower (role)", "UPDATE"), QString("columns v x via role r lower"));
        QCOMPARE(cell(table, "RDB$ADMIN (role)", "DELETE"), QString("yes with grant option via administrator (RDB$ADMIN)"));

        ui::pick(combo(&screen, "CmbTable"), "T");
        QCOMPARE(cell(table, m_bob, "SELECT"), QString("yes via user"));
        // Radio index 0 puts the screen back into user mode, which shows CmbUser again and
        // relabels the first column.
        ui::clickRadio(ui::find<TRadioGroup>(&screen, "RGMode"), 0);
        QVERIFY(combo(&screen, "CmbUser")->isVisible());
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QString("Table or View"));
    }

    void aUserWhoIsNoAdministratorSeesHimselfOnly()
    {
        // A fixture with no database of its own, given a connection made as alice, so the screen
        // runs with the rights of a user who is no administrator.
        GrantsFixture fixture(nullptr, false);
        fixture.context.session.SessionConnection = m_fixture->db->connectAs(m_alice, Password);
        fixture.context.session.PermViewMode = "USER";
        auto &screen = fixture.show<TFrmEffectivePerm>();
        QCOMPARE(items(combo(&screen, "CmbUser")), QStringList{m_alice});
        QVERIFY(fixture.label(&screen, "LblUsersNote").startsWith("Only an administrator sees every user"));
        QCOMPARE(cell(grid(&screen, "StrGrdPerm"), "T", "UPDATE"), QString("columns V via user"));
    }

    // An embedded engine cannot read the users while another process's
    // engine holds the security database (isql-fb here): both screens still
    // show the grants, say why the users are missing, and judge no grant to
    // a user as pointing nowhere.
    void usersHeldByAnotherEngineLeaveTheGrantsShown()
    {
        // This second embedded database is the one isql holds open, so that the security database
        // stays busy while the fixture's own database is read.
        auto held = TestDatabase::embedded();
        GrantsFixture fixture(TestDatabase::embedded({
            "CREATE TABLE T (ID INTEGER)",
            "CREATE ROLE CLERK",
            "GRANT SELECT ON T TO CLERK",
            "GRANT INSERT ON T TO SOMEONE",
        }));
        QProcess isql;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ISC_USER", "SYSDBA");
        isql.setProcessEnvironment(environment);
        isql.start("isql-fb", {"-q", held->path()});
        QVERIFY(isql.waitForStarted());
        // The guard closes isql's input and waits for it to exit on every way out of the test, so
        // the security database is released even when a check fails.
        const auto release = qScopeGuard([&] { isql.closeWriteChannel(); isql.waitForFinished(30000); });
        // Its standard output waits in a buffer; the error after the read
        // comes at once, and says the read is done.
        isql.write("SELECT COUNT(*) FROM SEC$USERS;\nSELECT * FROM NO_SUCH_TABLE;\n");
        QByteArray said;
        // Each poll drains standard error, so the text is gathered in said until the NO_SUCH_TABLE
        // error shows that the SEC$USERS read has finished.
        QTRY_VERIFY_WITH_TIMEOUT((said += isql.readAllStandardError()).contains("NO_SUCH_TABLE"), 30000);

        fixture.context.session.PermViewMode = "TABLE";
        fixture.context.session.SelectedName = "T";
        auto &effective = fixture.show<TFrmEffectivePerm>();
        QCOMPARE(fixture.context.sink.messages + fixture.context.sink.errors, QStringList());
        QVERIFY(fixture.label(&effective, "LblUsersNote").startsWith("The users could not be read"));
        QCOMPARE(cell(grid(&effective, "StrGrdPerm"), "CLERK (role)", "SELECT"), QString("yes via role CLERK"));
        effective.hide();

        auto &stray = fixture.show<TFrmStrayGrants>();
        QCOMPARE(fixture.context.sink.messages + fixture.context.sink.errors, QStringList());
        QVERIFY(fixture.label(&stray, "LblNote").startsWith("The users could not be read"));
        const TStringGrid *lines = grid(&stray, "StrGrdGrants");
        // SOMEONE may be a real user nobody could read, so no grant to him may be listed as
        // pointing nowhere.
        for (int row = 0; row < lines->RowCount(); ++row)
            QVERIFY2(lines->Cells(1, row) != "USER SOMEONE", "a grant to a user judged without the users");
    }

    void withoutConnectionSaysSo()
    {
        GrantsFixture fixture(nullptr, false);
        fixture.show<TFrmEffectivePerm>();
        // With no connection the screen only shows this message, and raises no error.
        QCOMPARE(fixture.context.sink.messages, QStringList{"Must open a connection first!"});
    }

    void reportOpensFromHere()
    {
        auto &screen = showFor(m_alice, "USER");
        // Clearing the record of shown screens leaves only what the button opens, so the check
        // sees exactly one screen.
        m_fixture->context.shows.shown.clear();
        ui::click(GrantsFixture::button(&screen, "CmdStrayGrants"));
        QCOMPARE(m_fixture->shownNames(), QStringList{"TFrmStrayGrants"});
        QVERIFY(m_fixture->context.shows.shown.front().modal);
    }

    void reachedFromTheUserAndTablePermissionScreens()
    {
        auto &users = m_fixture->show<TFrmAddRemUsers>();
        ui::type(ui::find<TEdit>(&users, "TxtUserName"), m_alice);
        m_fixture->context.shows.shown.clear();
        ui::click(GrantsFixture::button(&users, "CmdEffectivePerm"));
        QCOMPARE(m_fixture->shownNames(), QStringList{"TFrmEffectivePerm"});
        // The effective screen is looked up from the context and kept, and the permissions
        // screen's button later reuses this same instance, now in table mode.
        auto &effective = ui::screen<TFrmEffectivePerm>(m_fixture->context);
        QCOMPARE(combo(&effective, "CmbUser")->currentText(), m_alice);
        effective.hide();

        auto &permissions = m_fixture->show<TFrmPermissions>();
        ui::clickItem(GrantsFixture::list(&permissions, "LstTables"), "low t");
        ui::click(GrantsFixture::button(&permissions, "CmdEffectivePerm"));
        QVERIFY(combo(&effective, "CmbTable")->isVisible());
        QCOMPARE(combo(&effective, "CmbTable")->currentText(), QString("low t"));
        QCOMPARE(cell(grid(&effective, "StrGrdPerm"), m_alice, "INSERT"), QString("yes via PUBLIC"));
        QCOMPARE(m_fixture->context.sink.messages + m_fixture->context.sink.errors, QStringList());
    }

    void pickedLinesRevokedInOneGo()
    {
        GrantsFixture fixture(TestDatabase::server({
            "CREATE TABLE T (ID INTEGER, V INTEGER)",
            "CREATE TABLE \"low t\" (ID INTEGER, \"v x\" INTEGER)",
            "GRANT INSERT ON \"low t\" TO PUBLIC",
        }));
        // The user is created, granted to, then dropped, so its two grants outlive it; NOSUCH_TYPO
        // was never a user at all.
        ServerUsers users(*fixture.db);
        const QString gone = users.createAs("ep gone", Password);
        fixture.db->exec({"GRANT SELECT ON T TO " + sqlIdentifier(gone),
                          "GRANT UPDATE (\"v x\") ON \"low t\" TO " + sqlIdentifier(gone),
                          "GRANT DELETE ON T TO NOSUCH_TYPO"});
        users.drop(gone);
        QTemporaryDir dir;
        ChangeJournal journal(dir.filePath("journal.sql"));
        fixture.context.journal = &journal;

        auto &screen = fixture.show<TFrmStrayGrants>();
        TStringGrid *lines = grid(&screen, "StrGrdGrants");
        const QString grantee = "USER \"" + gone + "\"";
        QCOMPARE(column(lines, 1), QStringList({"USER NOSUCH_TYPO", grantee, grantee, "PUBLIC"}));
        QPushButton *commit = GrantsFixture::button(&screen, "CmdCommit");
        // Commit stays disabled until at least one line is picked.
        QVERIFY(!commit->isEnabled());

        // Column 0 toggles a pick: rows 1, 3 and 2 are picked and row 3 is given back, so PUBLIC's
        // line is not revoked.
        ui::clickCell(lines, 0, 1);
        ui::clickCell(lines, 0, 3);
        ui::clickCell(lines, 0, 2);
        ui::clickCell(lines, 0, 3); // given back
        // The REVOKEs follow row order, not click order, and are joined by CRLF, each ending with
        // a semicolon.
        const QString revokes = "REVOKE SELECT ON T FROM USER \"" + gone + "\";\r\n"
                                "REVOKE UPDATE (\"v x\") ON \"low t\" FROM USER \"" + gone + "\";";
        QCOMPARE(GrantsFixture::memo(&screen, "MmoSql"), revokes);
        QCOMPARE(commit->text(), QString("Run 2 REVOKE Statements"));
        ui::click(GrantsFixture::button(&screen, "CmdCopySql"));
        QCOMPARE(fixture.context.clip.text(), revokes);

        ui::click(commit);
        QCOMPARE(fixture.context.sink.errors, QStringList());
        // After the commit only the NOSUCH_TYPO grant is left in the fixture's privilege listing.
        QCOMPARE(fixture.privileges(), QStringList({"NOSUCH_TYPO D T 8"}));
        QStringList journaled;
        for (const JournalEntry &entry : journal.file().read())
            journaled << entry.screen + ": " + entry.statement;
        // Each REVOKE is journaled as its own entry, prefixed with the screen's name and kept in
        // the same order as the SQL.
        QCOMPARE(journaled.join("\r\n"), "TFrmStrayGrants: " + revokes.split("\r\n").join("\r\nTFrmStrayGrants: "));
        // The revoked lines leave the grid, the SQL box empties and Commit is disabled again, so
        // nothing can be run twice.
        QCOMPARE(column(lines, 1), QStringList({"USER NOSUCH_TYPO", "PUBLIC"}));
        QCOMPARE(GrantsFixture::memo(&screen, "MmoSql"), QString());
        QVERIFY(!commit->isEnabled());
    }

    void aFailingRevokeUndoesThePicks()
    {
        GrantsFixture fixture(TestDatabase::server({
            "CREATE TABLE T (ID INTEGER)",
            "CREATE TABLE GOES (ID INTEGER)",
            "GRANT SELECT ON T TO NOSUCH_A",
            "GRANT SELECT ON GOES TO NOSUCH_B",
        }));
        QTemporaryDir dir;
        ChangeJournal journal(dir.filePath("journal.sql"));
        fixture.context.journal = &journal;
        auto &screen = fixture.show<TFrmStrayGrants>();
        TStringGrid *lines = grid(&screen, "StrGrdGrants");
        // Rows are found by their text because this test does not assume an order.
        ui::clickCell(lines, 0, rowOf(lines, 1, "USER NOSUCH_A"));
        ui::clickCell(lines, 0, rowOf(lines, 1, "USER NOSUCH_B"));
        // Behind the screen's back the second grant's table goes, and its REVOKE fails.
        fixture.db->exec({"DROP TABLE GOES"});
        ui::click(GrantsFixture::button(&screen, "CmdCommit"));
        QCOMPARE(fixture.context.sink.errors.size(), 1);
        // The first REVOKE would have worked, but NOSUCH_A's grant is still there and nothing is
        // journaled, so the picked REVOKEs stand or fall together.
        QCOMPARE(fixture.privileges(), QStringList({"NOSUCH_A S T 8"}));
        QCOMPARE(journal.file().read().size(), 0);
    }
};

QTEST_MAIN(FrmEffectivePermTest)
#include "tst_frmeffectiveperm.moc"
