// The user screen driven by name against a real Firebird database. Users live
// in the server's security database, so every test that may run a user
// statement works over the loopback test server, with names of its own that
// it drops again; listing and composing alone run on an embedded file.
#include "app/ui/Screens.h"
#include "kit/ui/TEdit.h"
#include "kit/ui/TListBox.h"
#include "kit/ui/TMemo.h"
#include "kit/ui/TRadioGroup.h"
#include "kit/ui/TEdit.h"
#include "kit/ui/TListBox.h"
#include "kit/ui/TMemo.h"
#include "kit/ui/TRadioGroup.h"
#include "security/ui/TFrmAddRemUsers.h"
#include "session/DbError.h"
#include "session/SqlText.h"
#include "session/TSQLConnection.h"
#include "tests/support/Scripted.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiDriver.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QtTest>

namespace {

// The last table's name is lower case with a blank, so any grant on it must be written quoted.
const QStringList ThreeTables = {"CREATE TABLE ORDERS (ID INTEGER)", "CREATE TABLE CUSTOMERS (ID INTEGER)",
                                 "CREATE TABLE \"line items\" (ID INTEGER)"};

// Users on the shared test server under names no parallel test uses, dropped
// again with the object (including those the screen was meant to make).
class ServerUsers {
public:
    // Holds a reference to the database, so an instance must not outlive it. Tests declare it
    // after the screen holder, so it is destroyed first, while the database still exists.
    explicit ServerUsers(const TestDatabase &db) : m_db(db) {}
    // Tries a DROP USER for every recorded name. A DbError is swallowed, so a name that was never
    // made, or was already dropped, does not stop the cleanup of the rest.
    ~ServerUsers()
    {
        for (const QString &name : m_names) {
            try {
                m_db.exec({"DROP USER " + sqlIdentifier(name)});
            } catch (const DbError &) {
                // never made, or already dropped by the test
            }
        }
    }
    // A new plain name; lower case for a name that only quoting keeps.
    QString fresh(bool lowerCase = false)
    {
        // The counter is shared by every test in the process, and the process id keeps parallel
        // runs apart. With a pid of 4242 the names run KU4242_1, KU4242_2, and so on.
        static int counter = 0;
        QString name = QStringLiteral("KU%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        // The lower-case form, for example ku4242_3, is a user of its own only when it is written
        // quoted.
        if (lowerCase)
            name = name.toLower();
        m_names << name;
        return name;
    }
    // A name made from another, dropped at the end like the fresh ones.
    QString track(const QString &name)
    {
        // Only records the name, for a user the screen may create. Nothing is made here.
        m_names << name;
        return name;
    }
    // Made here, and so dropped at the end, even under a name not from fresh().
    void create(const QString &name, const QString &password)
    {
        // Not recorded twice, so the destructor drops it once.
        if (!m_names.contains(name))
            m_names << name;
        m_db.exec({"CREATE USER " + sqlIdentifier(name) + " PASSWORD " + sqlQuoted(password)});
    }

private:
    const TestDatabase &m_db;
    QStringList m_names;
};

// Unlike RoleScreen, building it does not show the screen. show() chooses the connection and the
// user, and db may be null for tests that run without any database.
struct UserScreen {
    std::unique_ptr<TestDatabase> db;
    TestContext context;
    // Built from context, which is declared before it, so the context exists when Screens is
    // constructed.
    Screens screens{context};
    std::unique_ptr<TFrmAddRemUsers> screen;

    explicit UserScreen(std::unique_ptr<TestDatabase> database) : db(std::move(database))
    {
        screen = std::make_unique<TFrmAddRemUsers>(context);
        screen->resize(800, 700);
    }
    // The session connection as the given user (SYSDBA when none), then the screen shown.
    void show(const QString &user = {}, const QString &password = {})
    {
        // With no database the session connection is left as it is, so a test can set one
        // beforehand or leave none.
        if (db) {
            context.session.SessionConnection = user.isEmpty() ? db->connect() : connectionAs(user, password);
            // Opened before showing, so the screen starts on an open connection.
            context.session.SessionConnection->Open();
        }
        context.shows.showModeless(*screen);
    }
    // Shown again from the main menu, on the same connection.
    void showAgain()
    {
        // Hidden and shown again without replacing the connection, so whatever showing does runs a
        // second time on the same session.
        screen->hide();
        context.shows.showModeless(*screen);
    }
    // A connection to the test database as that user, not yet opened.
    std::unique_ptr<TSQLConnection> connectionAs(const QString &user, const QString &password) const
    {
        // Takes the test database's settings, then overrides user and password. The connection is
        // returned unopened, so callers open it or hand it to the session.
        auto connection = std::make_unique<TSQLConnection>();
        db->configure(*connection);
        connection->Params.setValue("user_name", user);
        connection->Params.setValue("Password", password);
        return connection;
    }
    // A new user on the server, listed here by a privilege on table T.
    QString listedUser(ServerUsers &users, const QString &password, bool lowerCase = false) const
    {
        // The account is made and given SELECT on T so that it appears in the screen's list. This
        // needs table T in the database's setup.
        const QString user = users.fresh(lowerCase);
        users.create(user, password);
        db->exec({"GRANT SELECT ON T TO " + sqlIdentifier(user)});
        return user;
    }

    TListBox *users() { return ui::find<TListBox>(screen.get(), "LstUsers"); }
    TEdit *edit(const char *name) { return ui::find<TEdit>(screen.get(), name); }
    TEdit *name() { return edit("TxtUserName"); }
    TMemo *sql() { return ui::find<TMemo>(screen.get(), "MmoSql"); }
    TMemo *grants() { return ui::find<TMemo>(screen.get(), "MmoGrant"); }
    QPushButton *button(const char *name) { return ui::find<QPushButton>(screen.get(), name); }
    QPushButton *addRemove() { return button("CmdAddRemUN"); }
    TRadioGroup *mode() { return ui::find<TRadioGroup>(screen.get(), "RdoRP"); }
    QCheckBox *withGrant() { return ui::find<QCheckBox>(screen.get(), "ChkWithGrant"); }
    // ItemIndex is negative when nothing is selected, and that case gives an empty string.
    QString selected()
    {
        const int row = users()->ItemIndex();
        return row < 0 ? QString() : users()->item(row)->text();
    }
    void typePasswords(const QString &first, const QString &second)
    {
        ui::type(edit("TxtPassword1"), first);
        ui::type(edit("TxtPassword2"), second);
    }

    // What the server knows of a user: "first|middle|last", empty when there is no such user.
    QString account(const QString &user) const
    {
        // COALESCE turns missing names into empty fields, so a user with only a first name reads
        // "Zoe||". value(0) gives an empty string when there is no such user.
        const QStringList rows = db->column(
            "SELECT COALESCE(SEC$FIRST_NAME, '') || '|' || COALESCE(SEC$MIDDLE_NAME, '') || '|' || "
            "COALESCE(SEC$LAST_NAME, '') FROM SEC$USERS WHERE SEC$USER_NAME = " + sqlQuoted(user));
        return rows.value(0);
    }
    bool exists(const QString &user) const
    {
        return !db->column("SELECT SEC$USER_NAME FROM SEC$USERS WHERE SEC$USER_NAME = " + sqlQuoted(user)).isEmpty();
    }
    // Every privilege the user holds here, "P TABLE grant-option", sorted; a
    // table's leading blank kept.
    QStringList privileges(const QString &user) const
    {
        // One row per privilege, such as "S T 0". Only trailing blanks are trimmed from the table
        // name, so " LEAD" keeps its leading blank, and a null grant option reads 0.
        QStringList rows = db->column("SELECT TRIM(RDB$PRIVILEGE) || ' ' || TRIM(TRAILING FROM RDB$RELATION_NAME) || ' ' || "
                                      "COALESCE(RDB$GRANT_OPTION, 0) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = "
                                      + sqlQuoted(user));
        rows.sort();
        return rows;
    }
    // Every privilege of the database ("USER P TABLE grant-option") and those
    // of the names that are accounts on the server ("NAME account").
    QStringList state(const QStringList &names) const
    {
        // A snapshot taken before and after an action. changes() turns the two into the rows added
        // and removed.
        QStringList rows = db->unpaddedColumn(
            "SELECT TRIM(TRAILING FROM RDB$USER) || ' ' || TRIM(RDB$PRIVILEGE) || ' ' || "
            "TRIM(TRAILING FROM RDB$RELATION_NAME) || ' ' || COALESCE(RDB$GRANT_OPTION, 0) FROM RDB$USER_PRIVILEGES");
        for (const QString &name : names) {
            if (exists(name))
                rows << name + " account";
        }
        return rows;
    }
    // Logs in to the test database as that user.
    bool canLogIn(const QString &user, const QString &password) const
    {
        // Opening a new connection with that user and password is the check. Any DbError counts as
        // a failed login.
        try {
            connectionAs(user, password)->Open();
        } catch (const DbError &) {
            return false;
        }
        return true;
    }
};

// Null when no test server is configured. Every server test passes the result to SERVER_OR_SKIP
// before using it.
std::unique_ptr<UserScreen> onServer(const QStringList &setup = {})
{
    auto db = TestDatabase::server(setup);
    if (!db->isValid())
        return nullptr;
    return std::make_unique<UserScreen>(std::move(db));
}

// The five privilege letters GRANT ALL leaves on a table: delete, insert, references, select and
// update. Each is shown without grant option, in the row shape privileges() returns.
QStringList allOn(const QString &table)
{
    return {"D " + table + " 0", "I " + table + " 0", "R " + table + " 0", "S " + table + " 0", "U " + table + " 0"};
}

QStringList sorted(QStringList rows)
{
    rows.sort();
    return rows;
}

// The single privilege a restrictive add leaves the new user: SELECT on RDB$USER_PRIVILEGES,
// without grant option.
const QString AccessGrant = QStringLiteral("S RDB$USER_PRIVILEGES 0");

// The texts of a row with its placeholders {A}, {a} ({A} in lower case) and
// {B} replaced by the test's own names.
QStringList named(QStringList texts, const QString &a, const QString &b)
{
    // {A} is replaced before {a}, and {a} is a.toLower(). With a = KU9_1N and b = KU9_1, "+{a} S T
    // 0" becomes "+ku9_1n S T 0".
    for (QString &text : texts)
        text.replace("{A}", a).replace("{a}", a.toLower()).replace("{B}", b);
    return texts;
}

// What was added ("+row") and taken away ("-row"), sorted.
QStringList changes(const QStringList &before, const QStringList &after)
{
    // Rows are compared as sets, so duplicates do not count twice. After sorting, every "+" row
    // comes before every "-" row ('+' sorts before '-'), and the expected lists in the data rows
    // must be written in that same order.
    QStringList changed;
    for (const QString &row : after) {
        if (!before.contains(row))
            changed << "+" + row;
    }
    for (const QString &row : before) {
        if (!after.contains(row))
            changed << "-" + row;
    }
    changed.sort();
    return changed;
}

}

// Skips the current test when onServer found no server.
#define SERVER_OR_SKIP(s)                                                                                         \
    if (!(s))                                                                                                     \
    QSKIP("no test server (KELVANE_TEST_SERVER)")

class FrmAddRemUsersTest : public QObject {
    Q_OBJECT

private slots:
    // With no connection object at all, showing gives one message, an empty list, and a disabled
    // Add button.
    void showBeforeAnyConnection()
    {
        UserScreen s(nullptr);
        s.show();
        QCOMPARE(s.context.sink.messages, QStringList({"Must open a connection first!"}));
        QCOMPARE(s.users()->count(), 0);
        QCOMPARE(s.addRemove()->text(), QString("Add User"));
        QVERIFY(!s.addRemove()->isEnabled());
    }

    // A connection object without parameters counts as not open. A later Add says the connection
    // is lost and raises no error.
    void connectionWithoutParametersIsLost()
    {
        UserScreen s(nullptr);
        s.context.session.SessionConnection = std::make_unique<TSQLConnection>();
        s.show();
        QCOMPARE(s.context.sink.messages, QStringList({"Must open a connection first!"}));
        ui::type(s.name(), "ann");
        s.typePasswords("pw", "pw");
        // Cleared so that only the message from the Add is compared.
        s.context.sink.clear();
        ui::click(s.addRemove());
        QCOMPARE(s.context.sink.messages, QStringList({"Connection Lost!\r\nPlease reconnect and try again."}));
        QVERIFY(s.context.sink.errors.isEmpty());
    }

    // Each row covers: the typed text, the tidied name, the button caption, the listed user
    // selected, and the statement in the memo.
    void typedName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("statement");
        QTest::newRow("blank inside becomes underscore")
            << "john smith" << "john_smith" << "Add User" << "" << "CREATE USER john_smith PASSWORD '';";
        QTest::newRow("leading blank trimmed") << " jo" << "jo" << "Add User" << "" << "CREATE USER jo PASSWORD '';";
        QTest::newRow("leading underscore removed") << "_jo" << "jo" << "Add User" << "" << "CREATE USER jo PASSWORD '';";
        // JOHN matches the listed john ignoring case. The edit keeps JOHN, but the drop names the
        // listed user, quoted as "john".
        QTest::newRow("case ignored: JOHN selects the listed john, which is dropped as itself")
            << "JOHN" << "JOHN" << "Remove User" << "john" << "DROP USER \"john\";";
        // ANN was granted unquoted and is stored in upper case. Typing ann selects it, and "DROP
        // USER ann;" stays unquoted because the server folds it to ANN.
        QTest::newRow("plain listed name typed in lower case") << "ann" << "ann" << "Remove User" << "ANN"
                                                               << "DROP USER ann;";
    }
    void typedName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, selected);
        QFETCH(QString, statement);
        // Grants alone make the list; nobody is created.
        UserScreen s(TestDatabase::embedded({"CREATE TABLE T (ID INTEGER)", "GRANT SELECT ON T TO \"john\"",
                                             "GRANT SELECT ON T TO ANN"}));
        s.show();
        QVERIFY(s.users()->Items().contains("john"));
        ui::type(s.name(), typed);
        QCOMPARE(s.name()->text(), name);
        QCOMPARE(s.addRemove()->text(), caption);
        QCOMPARE(s.selected(), selected);
        QCOMPARE(s.sql()->Text(), statement);
        QVERIFY(s.addRemove()->isEnabled());
        QVERIFY(s.edit("TxtPassword1")->isEnabled());
        // The alter buttons are enabled only while a listed user is selected.
        QCOMPARE(s.button("CmdShowAlter")->isEnabled(), !selected.isEmpty());
        QCOMPARE(s.button("CmdAlterUser")->isEnabled(), !selected.isEmpty());
    }

    void unlistedNameSwitchesBackToAdd()
    {
        UserScreen s(TestDatabase::embedded({"CREATE TABLE T (ID INTEGER)", "GRANT SELECT ON T TO \"john\""}));
        s.show();
        ui::type(s.name(), "JOHN");
        QCOMPARE(s.addRemove()->text(), QString("Remove User"));
        // Typing on from JOHN to JOHNNY leaves no listed match, so the screen goes back to Add and
        // clears the selection.
        QTest::keyClicks(s.name(), "NY");
        QCOMPARE(s.name()->text(), QString("JOHNNY"));
        QCOMPARE(s.addRemove()->text(), QString("Add User"));
        QCOMPARE(s.selected(), QString());
        QVERIFY(!s.button("CmdShowAlter")->isEnabled());
        QVERIFY(!s.button("CmdAlterUser")->isEnabled());
        // Emptied: nothing to add.
        s.name()->selectAll();
        QTest::keyClick(s.name(), Qt::Key_Delete);
        QVERIFY(!s.addRemove()->isEnabled());
        QVERIFY(!s.edit("TxtPassword1")->isEnabled());
    }

    // Each row covers: first, middle and last names, and the statement expected. The password
    // "it's a" is shown as six asterisks, one per character.
    void createStatementIsShownMasked_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("statement");
        QTest::newRow("first name only") << "Ann" << "" << "" << "CREATE USER ann_x PASSWORD '******' FIRSTNAME 'Ann';";
        QTest::newRow("three names in order")
            << "Ann" << "Bea" << "Cole" << "CREATE USER ann_x PASSWORD '******' FIRSTNAME 'Ann' MIDDLENAME 'Bea' LASTNAME 'Cole';";
        // Single quotes in names are doubled. An empty middle name leaves out its clause, and the
        // others keep the order first, middle, last.
        QTest::newRow("quotes doubled") << "O'Brien" << "" << "D'Arcy"
                                        << "CREATE USER ann_x PASSWORD '******' FIRSTNAME 'O''Brien' LASTNAME 'D''Arcy';";
    }
    void createStatementIsShownMasked()
    {
        QFETCH(QString, first);
        QFETCH(QString, middle);
        QFETCH(QString, last);
        QFETCH(QString, statement);
        UserScreen s(TestDatabase::embedded());
        s.show();
        ui::type(s.name(), "ann_x");
        s.typePasswords("it's a", "it's a");
        QCOMPARE(s.edit("TxtPassword1")->text(), QString("it's a"));
        // text() holds the typed password while displayText() is masked. The statement shows the
        // same masking.
        QCOMPARE(s.edit("TxtPassword2")->displayText(), QString("******"));
        ui::type(s.edit("TxtFN"), first);
        ui::type(s.edit("TxtMN"), middle);
        ui::type(s.edit("TxtLN"), last);
        QCOMPARE(s.sql()->Text(), statement);
        // Copy puts the masked statement on the clipboard, not the password.
        ui::click(s.button("CmdCopySql"));
        QCOMPARE(s.context.clip.text(), statement);
    }

    // The screen is shown on a working connection, which is then replaced by one that cannot open.
    // Switching to Permissive has to read the tables, fails with one error, and leaves the name
    // editable and the script empty.
    void failedReadOfTheTablesLeavesTheNameEditable()
    {
        UserScreen s(TestDatabase::embedded({"CREATE TABLE T (ID INTEGER)"}));
        s.show();
        ui::type(s.name(), "ann");
        // A connection object that cannot open: the tables cannot be read.
        s.context.session.SessionConnection = std::make_unique<TSQLConnection>();
        ui::clickRadio(s.mode(), 1);
        QCOMPARE(s.context.sink.errors.size(), 1);
        QVERIFY(s.name()->isEnabled());
        QCOMPARE(s.grants()->Text(), QString());
    }

    void nameEditsAreTidiedOnLeaving()
    {
        UserScreen s(TestDatabase::embedded());
        s.show();
        // The window must be active, or moving focus would not make the name edit lose focus.
        s.screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.screen.get()));
        ui::type(s.name(), "ann_x");
        // While typing, only the leading blank goes ("Mary Ann "). When focus leaves, the trailing
        // blank goes too and the inner blank becomes an underscore.
        ui::type(s.edit("TxtFN"), " Mary Ann ");
        QCOMPARE(s.edit("TxtFN")->text(), QString("Mary Ann "));
        s.edit("TxtLN")->setFocus();
        QCOMPARE(s.edit("TxtFN")->text(), QString("Mary_Ann"));
        QCOMPARE(s.sql()->Text(), QString("CREATE USER ann_x PASSWORD '' FIRSTNAME 'Mary_Ann';"));
    }

    // Each row acts as a user would and reads back from the server which
    // accounts and privileges changed: exactly the named account, nothing else.
    // {A} and {B} are users of this test's own; {B} is {A} without its last
    // letter, {a} is {A} in lower case, a name of its own only when quoted.
    void whatRunsIsWhatTheScreenShows_data()
    {
        // setup rows starting "account " create a user. Every other setup row is SQL run on the
        // database. The remaining columns give the steps, the expected state changes, the list
        // afterwards, the memo, whether Add stays enabled, a server error text, and a password to
        // log in with.
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("changed");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<bool>("armed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("password");
        // The script is composed for B, and the extra key N then makes the name A. All five grants
        // on T and the account go to A, not B. A successful add leaves the button disabled.
        QTest::newRow("name finished after Permissive was picked: the script grants to the finished name")
            << QStringList({"account {B}"}) << QStringList({"type {B}", "permissive", "keys N", "pw secret", "add"})
            << QStringList({"+{A} D T 0", "+{A} I T 0", "+{A} R T 0", "+{A} S T 0", "+{A} U T 0", "+{A} account"})
            << QStringList({"SYSDBA", "{A}"}) << "CREATE USER {A} PASSWORD '******';" << false << "" << "secret";
        // section(' ', 1) keeps " _my pass" with its leading blank, nine characters, so nine
        // asterisks. A restrictive add leaves only the access grant, and A can log in with the
        // password exactly as typed.
        QTest::newRow("password kept as typed: a leading blank, an underscore and a blank inside")
            << QStringList() << QStringList({"type {A}", "pw  _my pass", "add"})
            << QStringList({"+{A} S RDB$USER_PRIVILEGES 0", "+{A} account"}) << QStringList({"SYSDBA", "{A}"})
            << "CREATE USER {A} PASSWORD '*********'" << false << "" << " _my pass";
        // A already exists, so the create is refused with "add record error" and no grant is run
        // for it. The button stays enabled, and the list shows only SYSDBA because A holds no
        // grants.
        QTest::newRow("permissive add of an account made elsewhere: refused, and nothing granted to it")
            << QStringList({"account {A}"}) << QStringList({"type {A}", "pw secret", "permissive", "add"})
            << QStringList() << QStringList({"SYSDBA"}) << "CREATE USER {A} PASSWORD '******'" << true
            << "add record error" << "";
        // Removing A revokes its SELECT and drops the account, while B is untouched. Afterwards
        // the memo is empty, nothing is enabled, and the list read again still holds B.
        QTest::newRow("after a removal nothing is armed and the list is read again")
            << QStringList({"account {A}", "GRANT SELECT ON T TO {A}", "account {B}", "GRANT SELECT ON T TO {B}"})
            << QStringList({"pick {A}", "add"}) << QStringList({"-{A} S T 0", "-{A} account"})
            << QStringList({"SYSDBA", "{B}"}) << "" << false << "" << "";
        // Grants to a procedure, a trigger, a view and PUBLIC leave those grantees out of the
        // list. Typing PUBLIC therefore offers to create it, and nothing is clicked.
        QTest::newRow("procedures, triggers, views and PUBLIC are not users to remove")
            << QStringList({"CREATE PROCEDURE P AS BEGIN END", "CREATE TRIGGER TR FOR T BEFORE INSERT AS BEGIN END",
                            "CREATE VIEW V AS SELECT ID FROM T", "GRANT SELECT ON T TO PROCEDURE P",
                            "GRANT SELECT ON T TO TRIGGER TR", "GRANT SELECT ON T TO VIEW V",
                            "GRANT SELECT ON T TO PUBLIC"})
            << QStringList({"type PUBLIC"}) << QStringList() << QStringList({"SYSDBA"})
            << "CREATE USER PUBLIC PASSWORD '';" << true << "" << "";
        // The memo quotes the name and doubles the inner quote, with the q shown as Q. The account
        // made and granted is A"Q. The ten-character password is masked as ten asterisks.
        QTest::newRow("a double quote in the typed name: one name, and no part of the password in the server's text")
            << QStringList() << QStringList({"type {A}\"q", "pw top\"secret", "add"})
            << QStringList({"+{A}\"Q S RDB$USER_PRIVILEGES 0", "+{A}\"Q account"}) << QStringList({"SYSDBA", "{A}\"Q"})
            << "CREATE USER \"{A}\"\"Q\" PASSWORD '**********'" << false << "" << "";
        // Picking the lower-case a gives a quoted drop. Revoking its grant behind the screen
        // removes it from the list, and showing again recomposes the drop unquoted, which the
        // server folds to A. So A's account and grant go, a's revoke shows as its own change, and
        // a's account stays.
        QTest::newRow("shown again after the picked name left the list: the statement names what runs")
            << QStringList({"account {a}", "GRANT SELECT ON T TO \"{a}\"", "account {A}", "GRANT SELECT ON T TO {A}"})
            << QStringList({"pick {a}", "shows DROP USER \"{a}\";", "sql REVOKE SELECT ON T FROM \"{a}\"", "show",
                            "shows DROP USER {a};", "add"})
            << QStringList({"-{A} S T 0", "-{A} account", "-{a} S T 0"}) << QStringList({"SYSDBA"}) << "" << false << ""
            << "";
    }
    void whatRunsIsWhatTheScreenShows()
    {
        QFETCH(QStringList, setup);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, changed);
        QFETCH(QStringList, listed);
        QFETCH(QString, memo);
        QFETCH(bool, armed);
        QFETCH(QString, error);
        QFETCH(QString, password);
        auto s = onServer({"CREATE TABLE T (ID INTEGER)"});
        SERVER_OR_SKIP(s);
        // Declared after s, so its destructor drops the users while the database still exists.
        ServerUsers users(*s->db);
        const QString b = users.fresh();
        // A is B plus N and is only tracked, because some rows expect the screen itself to create
        // it.
        const QString a = users.track(b + "N");
        for (const QString &step : named(setup, a, b)) {
            if (step.startsWith("account "))
                users.create(step.mid(8), "first");
            else
                s->db->exec({step});
        }
        // Every name a row can touch is watched for an account. A"Q is tracked as well, so it is
        // dropped at the end if a row makes it.
        const QStringList accounts = {a, a.toLower(), b, users.track(a + "\"Q")};
        const QStringList before = s->state(accounts);
        s->show();
        for (const QString &step : named(steps, a, b)) {
            // The first word is the verb and the rest, inner blanks included, is its argument.
            const QString verb = step.section(' ', 0, 0);
            const QString text = step.section(' ', 1);
            if (verb == "type")
                ui::type(s->name(), text);
            else if (verb == "keys")
                QTest::keyClicks(s->name(), text);
            else if (verb == "pw")
                s->typePasswords(text, text);
            else if (verb == "permissive")
                ui::clickRadio(s->mode(), 1);
            else if (verb == "pick")
                ui::clickItem(s->users(), text);
            else if (verb == "add")
                ui::click(s->addRemove());
            else if (verb == "sql")
                s->db->exec({text});
            else if (verb == "show")
                s->showAgain();
            else if (verb == "shows")
                QCOMPARE(s->sql()->Text(), text);
            else
                QFAIL(qPrintable("no step " + step));
        }

        // Only the changes the row names may appear, so any other grant or account touched makes
        // the test fail.
        QCOMPARE(changes(before, s->state(accounts)), named(changed, a, b));
        QCOMPARE(s->sql()->Text(), named({memo}, a, b).first());
        QCOMPARE(s->addRemove()->isEnabled(), armed);
        if (error.isEmpty()) {
            QCOMPARE(s->context.sink.errors, QStringList());
        } else {
            QCOMPARE(s->context.sink.errors.size(), 1);
            QVERIFY2(s->context.sink.errors.first().contains(error), qPrintable(s->context.sink.errors.first()));
        }
        if (!password.isEmpty())
            QVERIFY(s->canLogIn(a, password));
        // The list is compared regardless of order.
        QCOMPARE(sorted(s->users()->Items()), sorted(named(listed, a, b)));
    }

    // Both empty, different, or the second empty: all three are refused on the screen with one
    // message, and no user is created.
    void passwordsMustMatch_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("both empty") << "" << "";
        QTest::newRow("different") << "secret" << "secreT";
        QTest::newRow("second empty") << "secret" << "";
    }
    void passwordsMustMatch()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        auto s = onServer();
        SERVER_OR_SKIP(s);
        ServerUsers users(*s->db);
        const QString user = users.fresh();
        s->show();
        ui::type(s->name(), user);
        s->typePasswords(first, second);
        ui::click(s->addRemove());
        QCOMPARE(s->context.sink.messages, QStringList({"Passwords do not match or password empty! "}));
        QVERIFY(!s->exists(user));
    }

    // Each row covers: the password, the first and last names, the grant option, whether the
    // connection is closed before the add, and the name clauses expected after the masked
    // password.
    void restrictiveAddMakesTheUserWithTheAccessGrant_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("withGrant");
        QTest::addColumn<bool>("closedFirst");
        QTest::addColumn<QString>("clauses");
        QTest::newRow("plain") << "secret" << "Ann" << "" << false << false << " FIRSTNAME 'Ann'";
        QTest::newRow("with grant option") << "secret" << "" << "" << true << false << "";
        QTest::newRow("quotes in the password and the names")
            << "it's" << "O'Brien" << "D'Arcy" << false << false << " FIRSTNAME 'O''Brien' LASTNAME 'D''Arcy'";
        QTest::newRow("connection closed by another screen") << "secret" << "" << "" << false << true << "";
    }
    void restrictiveAddMakesTheUserWithTheAccessGrant()
    {
        QFETCH(QString, password);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(bool, withGrant);
        QFETCH(bool, closedFirst);
        QFETCH(QString, clauses);
        auto s = onServer();
        SERVER_OR_SKIP(s);
        ServerUsers users(*s->db);
        const QString user = users.fresh();
        s->show();
        ui::type(s->name(), user);
        s->typePasswords(password, password);
        ui::type(s->edit("TxtFN"), first);
        ui::type(s->edit("TxtLN"), last);
        if (withGrant)
            s->withGrant()->click();
        // Closed behind the screen, yet the add is expected to succeed with no error and no
        // message.
        if (closedFirst)
            s->context.session.SessionConnection->Close();
        ui::click(s->addRemove());

        QVERIFY2(s->context.sink.errors.isEmpty(), qPrintable(s->context.sink.errors.join("\n")));
        QVERIFY(s->context.sink.messages.isEmpty());
        QCOMPARE(s->account(user), first + "||" + last);
        // The single access grant carries grant option 1 when the check box was ticked.
        QCOMPARE(s->privileges(user), QStringList({withGrant ? "S RDB$USER_PRIVILEGES 1" : AccessGrant}));
        QVERIFY(s->users()->Items().contains(user));
        QVERIFY(s->canLogIn(user, password));
        // The executed statement is shown, with the password masked.
        QCOMPARE(s->sql()->Text(),
                 "CREATE USER " + user + " PASSWORD '" + QString(password.size(), '*') + "'" + clauses);
    }

    // Table names are written quoted where needed: " LEAD" and "line items" are quoted, LEAD is
    // not. Each is granted as itself.
    void permissiveAddGrantsEveryTableInOrder()
    {
        // " LEAD" and LEAD: each is granted as itself.
        auto s = onServer(ThreeTables + QStringList{"CREATE TABLE \" LEAD\" (ID INTEGER)", "CREATE TABLE LEAD (ID INTEGER)"});
        SERVER_OR_SKIP(s);
        ServerUsers users(*s->db);
        const QString user = users.fresh();
        s->show();
        ui::type(s->name(), user);
        s->typePasswords("secret", "secret");
        ui::clickRadio(s->mode(), 1);
        // One line per table, each ending with CRLF, in name order. The blank-led name comes
        // first, upper case follows, and lower case comes last.
        QCOMPARE(s->grants()->Text(), "GRANT ALL ON \" LEAD\" TO " + user + ";\r\n"
                                      "GRANT ALL ON CUSTOMERS TO " + user + ";\r\n"
                                      "GRANT ALL ON LEAD TO " + user + ";\r\n"
                                      "GRANT ALL ON ORDERS TO " + user + ";\r\n"
                                      "GRANT ALL ON \"line items\" TO " + user + ";\r\n");
        QVERIFY(s->name()->isEnabled());
        ui::click(s->addRemove());

        QVERIFY2(s->context.sink.errors.isEmpty(), qPrintable(s->context.sink.errors.join("\n")));
        QVERIFY(s->exists(user));
        QCOMPARE(s->privileges(user),
                 sorted(allOn(" LEAD") + allOn("CUSTOMERS") + allOn("LEAD") + allOn("ORDERS") + allOn("line items")));
        QVERIFY(s->users()->Items().contains(user));
        // Permissive mode gives all five privileges on each of the five tables, and nothing else.
        QCOMPARE(s->sql()->Text(), "CREATE USER " + user + " PASSWORD '******';");
    }

    // The script follows the mode, the grant option and the name. It is empty in restrictive mode
    // and when the name matches a listed user.
    void permissiveGrantScriptFollowsTheNameAndTheGrantOption()
    {
        UserScreen s(TestDatabase::embedded({"CREATE TABLE ORDERS (ID INTEGER)", "GRANT SELECT ON ORDERS TO CAROL"}));
        s.show();
        ui::type(s.name(), "ann");
        s.withGrant()->click(); // restrictive: composes no script
        QCOMPARE(s.grants()->Text(), QString());
        ui::clickRadio(s.mode(), 1);
        QCOMPARE(s.grants()->Text(), QString("GRANT ALL ON ORDERS TO ann WITH GRANT OPTION;\r\n"));
        s.withGrant()->click();
        QCOMPARE(s.grants()->Text(), QString("GRANT ALL ON ORDERS TO ann;\r\n"));
        ui::type(s.name(), "bob");
        QCOMPARE(s.grants()->Text(), QString("GRANT ALL ON ORDERS TO bob;\r\n"));
        // A listed user is removed, not added: no script.
        ui::type(s.name(), "carol");
        QCOMPARE(s.addRemove()->text(), QString("Remove User"));
        QCOMPARE(s.grants()->Text(), QString());
        ui::type(s.name(), "dave");
        ui::clickRadio(s.mode(), 0);
        QCOMPARE(s.grants()->Text(), QString());
    }

    // The second table dropped after the script was shown: the first grant
    // stays, the third is skipped and the access grant runs in its place.
    void permissiveFailureFallsBackToTheAccessGrant()
    {
        auto s = onServer(ThreeTables);
        SERVER_OR_SKIP(s);
        ServerUsers users(*s->db);
        const QString user = users.fresh();
        s->show();
        ui::type(s->name(), user);
        s->typePasswords("secret", "secret");
        ui::clickRadio(s->mode(), 1);
        s->db->exec({"DROP TABLE ORDERS"});
        ui::click(s->addRemove());

        // One error naming ORDERS. The user still exists and appears in the list.
        QCOMPARE(s->context.sink.errors.size(), 1);
        QVERIFY2(s->context.sink.errors.first().contains("ORDERS"), qPrintable(s->context.sink.errors.first()));
        QVERIFY(s->exists(user));
        QCOMPARE(s->privileges(user), sorted(allOn("CUSTOMERS") + QStringList({AccessGrant})));
        QVERIFY(s->users()->Items().contains(user));
        QCOMPARE(s->sql()->Text(), "CREATE USER " + user + " PASSWORD '******'");
    }

    void failedAddIsReported_data()
    {
        // Either the user already exists and SYSDBA is refused, or the user is new and the
        // session's user is an ordinary one without the right to create users.
        QTest::addColumn<bool>("asAdministrator");
        QTest::addColumn<QString>("serverText");
        QTest::newRow("user exists already") << true << "add record error";
        QTest::newRow("not an administrator") << false << "no permission";
    }
    void failedAddIsReported()
    {
        QFETCH(bool, asAdministrator);
        QFETCH(QString, serverText);
        auto s = onServer();
        SERVER_OR_SKIP(s);
        ServerUsers users(*s->db);
        const QString plain = users.fresh();
        users.create(plain, "plain");
        const QString user = users.fresh();
        // As administrator the user is made beforehand, so the add collides with it. Otherwise the
        // screen runs as the plain user.
        if (asAdministrator) {
            users.create(user, "first");
            s->show();
        } else {
            s->show(plain, "plain");
        }
        ui::type(s->name(), user);
        s->typePasswords("secret", "secret");
        ui::click(s->addRemove());

        QCOMPARE(s->context.sink.errors.size(), 1);
        QVERIFY2(s->context.sink.errors.first().contains(serverText), qPrintable(s->context.sink.errors.first()));
        // Nothing after the refused statement ran.
        QCOMPARE(s->privileges(user), QStringList());
        // The user exists only where it was made beforehand.
        QCOMPARE(s->exists(user), asAdministrator);
        QCOMPARE(s->sql()->Text(), "CREATE USER " + user + " PASSWORD '******'");
    }

    void removalRevokesThenDropsThePickedUser_data()
    {
        // Each form names the user to pick: a plain name, a lower-case name beside its upper-case
        // twin, or a name with a leading blank beside the same name without it.
        QTest::addColumn<QString>("form");
        QTest::newRow("plain name") << "plain";
        QTest::newRow("lower-case name beside its upper-case twin") << "lower case";
        QTest::newRow("leading blank beside the name without it") << "leading blank";
    }
    void removalRevokesThenDropsThePickedUser()
    {
        QFETCH(QString, form);
        auto s = onServer({"CREATE TABLE T (ID INTEGER)"});
        SERVER_OR_SKIP(s);
        ServerUsers users(*s->db);
        QString user, twin;
        // The user is the fresh name with a blank in front, and the fresh name itself becomes the
        // twin.
        if (form == "leading blank") {
            twin = users.fresh();
            user = " " + twin;
            users.create(user, "pw");
            s->db->exec({"GRANT SELECT ON T TO " + sqlIdentifier(user)});
        } else {
            user = s->listedUser(users, "pw", form == "lower case");
            if (form == "lower case")
                twin = user.toUpper();
        }
        // A twin exists in every form except plain, and it is created with a grant of its own so
        // the test can check it is left alone.
        const bool lowerCase = !twin.isEmpty();
        if (lowerCase) {
            users.create(twin, "pw");
            s->db->exec({"GRANT SELECT ON T TO " + twin});
        }
        s->show();
        ui::clickItem(s->users(), user);
        QCOMPARE(s->name()->text(), user);
        QCOMPARE(s->addRemove()->text(), QString("Remove User"));
        QVERIFY(s->button("CmdAlterUser")->isEnabled());
        // The drop names the picked user as sqlIdentifier writes it, so the twins never collide.
        QCOMPARE(s->sql()->Text(), "DROP USER " + sqlIdentifier(user) + ";");
        ui::click(s->addRemove());

        QVERIFY(s->context.sink.messages.isEmpty());
        QVERIFY(s->context.sink.errors.isEmpty());
        QVERIFY(!s->exists(user));
        QCOMPARE(s->privileges(user), QStringList());
        QVERIFY(!s->users()->Items().contains(user));
        // Once the user is gone the list no longer holds it and the screen offers Add.
        QCOMPARE(s->addRemove()->text(), QString("Add User"));
        if (lowerCase) {
            QVERIFY(s->exists(twin));
            // The twin keeps its account and its SELECT on T.
            QCOMPARE(s->privileges(twin), QStringList({"S T 0"}));
        }
    }

    void refusedRemovalSaysWhyAndKeepsThePrivileges_data()
    {
        QTest::addColumn<bool>("asAdministrator");
        QTest::addColumn<QString>("serverText");
        // Privileges granted to a name nobody ever created.
        QTest::newRow("no such user") << true << "record not found for user";
        // The screen's user may revoke what it granted, but not drop a user.
        QTest::newRow("not an administrator") << false << "no permission";
    }
    void refusedRemovalSaysWhyAndKeepsThePrivileges()
    {
        QFETCH(bool, asAdministrator);
        QFETCH(QString, serverText);
        auto s = onServer({"CREATE TABLE T (ID INTEGER)"});
        SERVER_OR_SKIP(s);
        ServerUsers users(*s->db);
        const QString plain = users.fresh();
        const QString victim = users.fresh();
        users.create(plain, "plain");
        // As administrator, the victim only holds a grant and was never created, so the drop finds
        // no such user. Otherwise plain, holding the grant option, grants the victim SELECT and
        // then drives the screen as plain.
        if (asAdministrator) {
            s->db->exec({"GRANT SELECT ON T TO " + victim});
            s->show();
        } else {
            users.create(victim, "victim");
            s->db->exec({"GRANT ALL ON T TO " + plain + " WITH GRANT OPTION"});
            // A connection of its own as plain, so the grant is owned by plain and plain may
            // revoke it.
            s->connectionAs(plain, "plain")->ExecuteDirect("GRANT SELECT ON T TO " + victim);
            s->show(plain, "plain");
        }
        ui::clickItem(s->users(), victim);
        ui::click(s->addRemove());

        // One message: two fixed lines, then the server's text on the lines after them.
        QCOMPARE(s->context.sink.messages.size(), 1);
        const QStringList lines = s->context.sink.messages.first().split("\r\n");
        QCOMPARE(lines.mid(0, 2),
                 QStringList({"Must be connected as System Administrator", "in order to delete users."}));
        QVERIFY2(lines.mid(2).join(' ').contains(serverText), qPrintable(s->context.sink.messages.first()));
        // The revoke that ran first was undone, so the victim's SELECT on T is still there, and no
        // transaction is left open.
        QCOMPARE(s->privileges(victim), QStringList({"S T 0"}));
        QCOMPARE(s->exists(victim), !asAdministrator);
        QCOMPARE(s->addRemove()->text(), QString("Remove User"));
        QVERIFY(!s->context.session.SessionConnection->activeTransaction());
    }

    void alterChangesPasswordAndNames()
    {
        auto s = onServer({"CREATE TABLE T (ID INTEGER)"});
        SERVER_OR_SKIP(s);
        ServerUsers users(*s->db);
        const QString user = s->listedUser(users, "old");
        s->show();
        ui::clickItem(s->users(), user);
        s->typePasswords("n'ew", "n'ew");
        ui::type(s->edit("TxtFN"), "Zoe");
        ui::click(s->button("CmdShowAlter"));
        // Two blanks after the name and before FIRSTNAME, and four asterisks for the four
        // characters of n'ew.
        const QString shown = "ALTER USER " + user + "  SET PASSWORD '****'  FIRSTNAME 'Zoe';";
        QCOMPARE(s->sql()->Text(), shown);
        ui::click(s->button("CmdAlterUser"));

        QVERIFY2(s->context.sink.errors.isEmpty(), qPrintable(s->context.sink.errors.join("\n")));
        // Running the alter leaves the shown statement as it was.
        QCOMPARE(s->sql()->Text(), shown);
        QVERIFY(s->canLogIn(user, "n'ew"));
        QVERIFY(!s->canLogIn(user, "old"));
        QCOMPARE(s->account(user), QString("Zoe||"));
    }

    void refusedAlterLeavesThePassword_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("serverText");
        // Passwords that differ are refused on the screen with a message, and nothing reaches the
        // server.
        QTest::newRow("different passwords") << "new" << "neW" << QStringList({"Passwords do not match!"}) << "";
        // Not refused here: the statement runs with '' and the server says no.
        QTest::newRow("both empty") << "" << "" << QStringList() << "Password should not be empty string";
    }
    void refusedAlterLeavesThePassword()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, messages);
        QFETCH(QString, serverText);
        auto s = onServer({"CREATE TABLE T (ID INTEGER)"});
        SERVER_OR_SKIP(s);
        ServerUsers users(*s->db);
        const QString user = s->listedUser(users, "old");
        s->show();
        ui::clickItem(s->users(), user);
        s->typePasswords(first, second);
        ui::click(s->button("CmdAlterUser"));
        QCOMPARE(s->context.sink.messages, messages);
        QCOMPARE(s->context.sink.errors.size(), serverText.isEmpty() ? 0 : 1);
        if (!serverText.isEmpty())
            QVERIFY2(s->context.sink.errors.first().contains(serverText), qPrintable(s->context.sink.errors.first()));
        // In both rows the old password still logs in.
        QVERIFY(s->canLogIn(user, "old"));
    }
};

QTEST_MAIN(FrmAddRemUsersTest)
#include "tst_frmaddremusers.moc"
