// The foreign key editor driven by name against a real Firebird database.
#include "browse/ui/TFrmSQL.h"
#include "browse/ui/TResultGrid.h"
#include "kit/LineBreak.h"
#include "kit/ui/TEdit.h"
#include "kit/ui/TListBox.h"
#include "kit/ui/TMemo.h"
#include "kit/ui/TRadioGroup.h"
#include "schema/ui/TFrmFK.h"
#include "session/TSQLConnection.h"
#include "session/ui/StatementNote.h"
#include "tests/support/HostileNames.h"
#include "tests/support/Scripted.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiDriver.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Three tables for the editor. ORDERS has two fields that can point at the others, and REF
// VARCHAR(200) against CUSTOMERS' NAME VARCHAR(10) and CODE CHAR(5) drives the type checks.
const QStringList Shop = {
    "CREATE TABLE CUSTOMERS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10), CODE CHAR(5))",
    "CREATE TABLE ORDERS (ID INTEGER NOT NULL PRIMARY KEY, CUST_ID INTEGER, SHIP_ID INTEGER, REF VARCHAR(200))",
    "CREATE TABLE SHIPPERS (ID INTEGER NOT NULL PRIMARY KEY)",
};

// Both keys are made without ON DELETE or ON UPDATE, and the catalogue then reports them as
// RESTRICT / RESTRICT.
const QStringList ShopWithKeys = Shop + QStringList{
    "ALTER TABLE ORDERS ADD CONSTRAINT FK_ORD_CUST FOREIGN KEY (CUST_ID) REFERENCES CUSTOMERS (ID)",
    "ALTER TABLE ORDERS ADD CONSTRAINT FK_ORD_SHIP FOREIGN KEY (SHIP_ID) REFERENCES SHIPPERS (ID)",
};

// Every foreign key as "name table(field) -> table rules", read from the system tables.
const QString ForeignKeysInCatalogue = QStringLiteral(
    "SELECT TRIM(TRAILING FROM c.RDB$CONSTRAINT_NAME) || ' ' || TRIM(TRAILING FROM c.RDB$RELATION_NAME) || '(' "
    "|| TRIM(TRAILING FROM s.RDB$FIELD_NAME) || ') -> ' || TRIM(TRAILING FROM u.RDB$RELATION_NAME) || ' ' "
    "|| TRIM(r.RDB$DELETE_RULE) || ' / ' || TRIM(r.RDB$UPDATE_RULE) "
    "FROM RDB$RELATION_CONSTRAINTS c "
    "JOIN RDB$REF_CONSTRAINTS r ON r.RDB$CONSTRAINT_NAME = c.RDB$CONSTRAINT_NAME "
    "JOIN RDB$RELATION_CONSTRAINTS u ON u.RDB$CONSTRAINT_NAME = r.RDB$CONST_NAME_UQ "
    "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
    "WHERE c.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' ORDER BY 1");

// A database, the editor on it with a recording context, shown as the main menu shows it.
struct Editor {
    // Declared in this order so the screen is destroyed first, before the context and the database
    // it was built from.
    std::unique_ptr<TestDatabase> db;
    TestContext context;
    std::unique_ptr<TFrmFK> screen;

    // Passing connected as false leaves the session with no connection object, which the refusal
    // test needs.
    explicit Editor(std::unique_ptr<TestDatabase> database, bool connected = true) : db(std::move(database))
    {
        if (connected)
            context.session.SessionConnection = db->connect();
        // The connection is set before the screen is made and shown, because showing it is what
        // fills the source table list.
        screen = std::make_unique<TFrmFK>(context);
        screen->resize(900, 700);
        // Showing it again after a hide resets the screen, as showResetsTheScreen checks.
        context.shows.showModal(*screen);
    }

    // Looks up a child by object name, so the tests reach the widgets without exposing the
    // screen's members.
    TListBox *list(const char *name) { return ui::find<TListBox>(screen.get(), name); }
    TListBox *tblSrc() { return list("LstTblSrc"); }
    TListBox *fldSrc() { return list("LstFldSrc"); }
    TListBox *tblDest() { return list("LstTblDest"); }
    TListBox *fldDest() { return list("LstFldDest"); }
    TListBox *keys() { return list("LstExistingKeys"); }
    TRadioGroup *onDelete() { return ui::find<TRadioGroup>(screen.get(), "RGOnDelete"); }
    TRadioGroup *onUpdate() { return ui::find<TRadioGroup>(screen.get(), "RGOnUpdate"); }
    TEdit *name() { return ui::find<TEdit>(screen.get(), "TxtFKName"); }
    TMemo *memo() { return ui::find<TMemo>(screen.get(), "MmoSqlStatement"); }
    QPushButton *commit() { return ui::find<QPushButton>(screen.get(), "CmdCommit"); }
    QPushButton *copy() { return ui::find<QPushButton>(screen.get(), "CmdCopyText"); }

    // Source table and field, destination table and field, as a user clicks them.
    void chain(const QString &srcTable, const QString &srcField, const QString &destTable, const QString &destField)
    {
        // The order matters: each click fills or enables the next list.
        ui::clickItem(tblSrc(), srcTable);
        ui::clickItem(fldSrc(), srcField);
        ui::clickItem(tblDest(), destTable);
        ui::clickItem(fldDest(), destField);
    }
    // Read through the test database rather than the screen's connection, so it shows what was
    // actually committed. The result is sorted by the query's ORDER BY 1.
    QStringList foreignKeys() const { return db->column(ForeignKeysInCatalogue); }
};

// Takes the list by value so the caller's list stays as it was.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

std::unique_ptr<Editor> editor(const QStringList &setup, bool connected = true)
{
    return std::make_unique<Editor>(TestDatabase::embedded(setup), connected);
}

// The same over the loopback test server; null (test skipped) when none runs.
std::unique_ptr<Editor> editorAt(const QString &where, const QStringList &setup)
{
    // A server that is not reachable gives an invalid database; returning null lets the caller
    // skip.
    auto db = TestDatabase::make(where, setup);
    if (!db->isValid())
        return nullptr;
    return std::make_unique<Editor>(std::move(db));
}

}

class FrmFKTest : public QObject {
    Q_OBJECT

private slots:
    // With no connection object the screen shows a message at show time, lists no tables and keeps
    // commit disabled.
    void showWithoutConnectionObjectRefusesToFill()
    {
        auto e = editor(Shop, false);
        QCOMPARE(e->context.sink.messages,
                 QStringList({"Must select connection data first before you can\r\nadd or remove any index information"}));
        QCOMPARE(e->tblSrc()->count(), 0);
        QVERIFY(!e->commit()->isEnabled());
    }

    void showResetsTheScreen()
    {
        // Setting up some state first gives the reset something to clear.
        auto e = editor(ShopWithKeys);
        QCOMPARE(e->tblSrc()->Items(), QStringList({"CUSTOMERS", "ORDERS", "SHIPPERS"}));
        e->chain("ORDERS", "CUST_ID", "CUSTOMERS", "ID");
        // Index 2 in a rule group is SET NULL, as the create rows below show.
        ui::clickRadio(e->onDelete(), 2);
        ui::type(e->name(), "FK_X");
        QVERIFY(e->commit()->isEnabled());

        e->screen->hide();
        e->context.shows.showModal(*e->screen);
        // The table list is kept, but nothing in it is selected.
        QCOMPARE(e->tblSrc()->ItemIndex(), -1);
        QCOMPARE(e->fldSrc()->count(), 0);
        QVERIFY(!e->fldSrc()->isEnabled());
        QCOMPARE(e->tblDest()->count(), 0);
        QVERIFY(!e->tblDest()->isEnabled());
        QCOMPARE(e->fldDest()->count(), 0);
        QCOMPARE(e->keys()->count(), 0);
        // Both rules return to CASCADE and the groups are disabled again.
        QCOMPARE(e->onDelete()->selectedText(), QString("CASCADE"));
        QCOMPARE(e->onUpdate()->selectedText(), QString("CASCADE"));
        QVERIFY(!e->onDelete()->isEnabled());
        QCOMPARE(e->name()->text(), QString());
        QVERIFY(!e->name()->isEnabled());
        QCOMPARE(e->memo()->Text(), QString());
        // The caption goes back to the neutral text, which composes nothing.
        QCOMPARE(e->commit()->text(), QString("Create/Remove Foreign Key"));
        QVERIFY(!e->commit()->isEnabled());
        QVERIFY(e->context.sink.errors.isEmpty());
    }

    void tooFewTables_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("messages");
        // With no tables a placeholder line is listed, and clicking it gives no message.
        QTest::newRow("no tables: placeholder, clicks do nothing")
            << QStringList() << QStringList({"Current connection has no tables to alter"}) << QStringList();
        // A single table is listed, but clicking it asks for a second one.
        QTest::newRow("one table: listed, a click asks for two")
            << QStringList({"CREATE TABLE ONLY_ONE (ID INTEGER)"}) << QStringList({"ONLY_ONE"})
            << QStringList({"Must have two or more tables\r\nin order to create a foreign key"});
    }
    void tooFewTables()
    {
        QFETCH(QStringList, setup);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, messages);
        auto e = editor(setup);
        QCOMPARE(e->tblSrc()->Items(), listed);
        // Clicks by index so the placeholder row can be clicked too.
        ui::clickItem(e->tblSrc(), 0);
        QCOMPARE(e->context.sink.messages, messages);
        QVERIFY(e->context.sink.errors.isEmpty());
        QCOMPARE(e->fldSrc()->count(), 0);
        QVERIFY(!e->fldSrc()->isEnabled());
    }

    void createCommitsTheShownStatement_data()
    {
        // Index 2 is SET NULL; with -1 both rules stay CASCADE.
        QTest::addColumn<int>("updateRule"); // -1: groups left as shown
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("stored");
        QTest::newRow("update rule SET NULL")
            << 2
            << "ALTER TABLE ORDERS ADD CONSTRAINT FK_ORD_CUST FOREIGN KEY(CUST_ID) \r\n"
               "REFERENCES CUSTOMERS(ID) \r\n"
               "ON DELETE CASCADE \r\n"
               "ON UPDATE SET NULL"
            << "FK_ORD_CUST ORDERS(CUST_ID) -> CUSTOMERS CASCADE / SET NULL";
        QTest::newRow("rules untouched are both CASCADE")
            << -1
            << "ALTER TABLE ORDERS ADD CONSTRAINT FK_ORD_CUST FOREIGN KEY(CUST_ID) \r\n"
               "REFERENCES CUSTOMERS(ID) \r\n"
               "ON DELETE CASCADE \r\n"
               "ON UPDATE CASCADE"
            << "FK_ORD_CUST ORDERS(CUST_ID) -> CUSTOMERS CASCADE / CASCADE";
    }
    void createCommitsTheShownStatement()
    {
        QFETCH(int, updateRule);
        QFETCH(QString, statement);
        QFETCH(QString, stored);
        auto e = editor(Shop);
        e->chain("ORDERS", "CUST_ID", "CUSTOMERS", "ID");
        // After the chain the caption switches to create, but commit waits for a name.
        QCOMPARE(e->commit()->text(), QString("Create Foreign Key"));
        QVERIFY(!e->commit()->isEnabled());
        QVERIFY(e->name()->isEnabled());
        // The memo is disabled and only shows the statement; with no name yet its text carries two
        // blanks after ADD CONSTRAINT.
        QVERIFY(!e->memo()->isEnabled());
        QCOMPARE(e->memo()->Text(), QString("ALTER TABLE ORDERS ADD CONSTRAINT  FOREIGN KEY(CUST_ID) \r\n"
                                       "REFERENCES CUSTOMERS(ID) \r\n"
                                       "ON DELETE CASCADE \r\n"
                                       "ON UPDATE CASCADE"));
        if (updateRule >= 0)
            ui::clickRadio(e->onUpdate(), updateRule);
        ui::type(e->name(), "FK_ORD_CUST");
        QVERIFY(e->commit()->isEnabled());
        QCOMPARE(e->memo()->Text(), statement);

        // The copy goes to the context's recording clipboard and leaves no selection behind in the
        // memo.
        ui::click(e->copy());
        QCOMPARE(e->context.clip.text(), statement);
        QVERIFY(!e->memo()->textCursor().hasSelection());

        ui::click(e->commit());
        QVERIFY(e->context.sink.errors.isEmpty());
        // The stored line proves which rules the server applied.
        QCOMPARE(e->foreignKeys(), QStringList({stored}));
        QVERIFY(!e->commit()->isEnabled());
        // A second click on the spent button runs nothing.
        QTest::mouseClick(e->commit(), Qt::LeftButton);
        QVERIFY(e->context.sink.errors.isEmpty());
        QCOMPARE(e->foreignKeys(), QStringList({stored}));
        QCOMPARE(e->memo()->Text(), statement);
    }

    // A rule click rebuilds the statement with the name already typed; index 1 is SET DEFAULT.
    void ruleClickRecomposes()
    {
        auto e = editor(Shop);
        e->chain("ORDERS", "CUST_ID", "CUSTOMERS", "ID");
        ui::type(e->name(), "FK_A");
        ui::clickRadio(e->onDelete(), 1);
        QCOMPARE(e->memo()->Text(), QString("ALTER TABLE ORDERS ADD CONSTRAINT FK_A FOREIGN KEY(CUST_ID) \r\n"
                                       "REFERENCES CUSTOMERS(ID) \r\n"
                                       "ON DELETE SET DEFAULT \r\n"
                                       "ON UPDATE CASCADE"));
        QVERIFY(e->commit()->isEnabled());
    }

    void nameIsNormalisedAsEntered_data()
    {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("name");
        // Blanks become underscores, and leading blanks or underscores are dropped, whether typed
        // key by key or pasted at once.
        QTest::newRow("typed inner space") << false << "my fk" << "my_fk";
        QTest::newRow("typed leading space") << false << " abc" << "abc";
        QTest::newRow("pasted leading space") << true << " abc" << "abc";
        QTest::newRow("pasted leading underscores") << true << "__fk" << "fk";
        // A lone blank is dropped entirely, leaving the name empty.
        QTest::newRow("typed single space") << false << " " << "";
        QTest::newRow("pasted blanks around a name") << true << "  my fk " << "my_fk";
    }
    void nameIsNormalisedAsEntered()
    {
        QFETCH(bool, paste);
        QFETCH(QString, entered);
        QFETCH(QString, name);
        auto e = editor(Shop);
        e->chain("ORDERS", "CUST_ID", "CUSTOMERS", "ID");
        // insert() adds the whole text as one edit, so the paste rows test normalisation of a
        // block of text rather than one key at a time.
        if (paste) {
            e->name()->setFocus();
            e->name()->insert(entered);
        } else {
            ui::type(e->name(), entered);
        }
        QCOMPARE(e->name()->text(), name);
        // The cursor ends after the normalised text, not where the raw text would have put it.
        QCOMPARE(e->name()->cursorPosition(), int(name.size()));
        // Commit is enabled exactly when the normalised name is not empty.
        QCOMPARE(e->commit()->isEnabled(), !name.isEmpty());
        // The first line of the memo shows the name with its normalisation applied.
        QCOMPARE(e->memo()->Text().section(LineBreak, 0, 0),
                 "ALTER TABLE ORDERS ADD CONSTRAINT " + name + " FOREIGN KEY(CUST_ID) ");
    }

    void emptiedNameDisablesCommit()
    {
        auto e = editor(Shop);
        e->chain("ORDERS", "CUST_ID", "CUSTOMERS", "ID");
        ui::type(e->name(), "fk");
        QVERIFY(e->commit()->isEnabled());
        // "fk" becomes "f", which is still a name; only the second backspace empties it and
        // disables commit.
        QTest::keyClick(e->name(), Qt::Key_Backspace);
        QVERIFY(e->commit()->isEnabled());
        QTest::keyClick(e->name(), Qt::Key_Backspace);
        QCOMPARE(e->name()->text(), QString());
        QVERIFY(!e->commit()->isEnabled());
    }

    void sameTableRefused()
    {
        auto e = editor(Shop);
        ui::clickItem(e->tblSrc(), "ORDERS");
        ui::clickItem(e->fldSrc(), "ID");
        // The destination list still offers the source table; the refusal comes only when it is
        // clicked.
        QCOMPARE(e->tblDest()->Items(), QStringList({"CUSTOMERS", "ORDERS", "SHIPPERS"}));
        ui::clickItem(e->tblDest(), "CUSTOMERS");
        // Fields are listed in the table's column order, not sorted.
        QCOMPARE(e->fldDest()->Items(), QStringList({"ID", "NAME", "CODE"}));
        ui::clickItem(e->tblDest(), "ORDERS");
        QCOMPARE(e->context.sink.messages,
                 QStringList({"Source and destination tables can not be the same!\r\n"
                              "Choose a different source or destination table"}));
        // After the refusal the destination fields are cleared, and the rule groups and commit
        // stay off.
        QCOMPARE(e->fldDest()->count(), 0);
        QVERIFY(!e->fldDest()->isEnabled());
        QVERIFY(!e->onDelete()->isEnabled());
        QVERIFY(!e->commit()->isEnabled());
    }

    void dataTypeCheck_data()
    {
        QTest::addColumn<QString>("sourceField");
        QTest::addColumn<QString>("destinationField");
        QTest::addColumn<bool>("same");
        // Only INTEGER against VARCHAR is refused here. VARCHAR(200) against VARCHAR(10), and
        // VARCHAR against CHAR, pass as the same type.
        QTest::newRow("INTEGER against VARCHAR") << "CUST_ID" << "NAME" << false;
        QTest::newRow("VARCHAR(200) against VARCHAR(10)") << "REF" << "NAME" << true;
        QTest::newRow("VARCHAR against CHAR") << "REF" << "CODE" << true;
        QTest::newRow("INTEGER against INTEGER") << "CUST_ID" << "ID" << true;
    }
    void dataTypeCheck()
    {
        QFETCH(QString, sourceField);
        QFETCH(QString, destinationField);
        QFETCH(bool, same);
        auto e = editor(Shop);
        e->chain("ORDERS", sourceField, "CUSTOMERS", destinationField);
        QCOMPARE(e->context.sink.messages,
                 same ? QStringList() : QStringList({"Source and destination fields\r\nmust have same data type!"}));
        QVERIFY(e->context.sink.errors.isEmpty());
        // A mismatch only keeps the name disabled; the rule groups are enabled and the memo shows
        // the statement either way.
        QCOMPARE(e->name()->isEnabled(), same);
        QVERIFY(e->onDelete()->isEnabled());
        QVERIFY(e->onUpdate()->isEnabled());
        QCOMPARE(e->memo()->Text().section(LineBreak, 0, 1),
                 "ALTER TABLE ORDERS ADD CONSTRAINT  FOREIGN KEY(" + sourceField + ") \r\nREFERENCES CUSTOMERS("
                     + destinationField + ") ");
        // A rule click lets the name be typed whatever the check said.
        ui::clickRadio(e->onDelete(), 0);
        QVERIFY(e->name()->isEnabled());
    }

    void existingKeysListedAndDropped_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("embedded") << "embedded";
        QTest::newRow("server") << "server";
    }
    void existingKeysListedAndDropped()
    {
        QFETCH(QString, where);
        auto e = editorAt(where, ShopWithKeys);
        // The server row is skipped rather than failed when no loopback server runs.
        if (!e)
            QSKIP("no loopback test server is running");
        ui::clickItem(e->tblSrc(), "CUSTOMERS");
        // CUSTOMERS is only referenced, so it owns no foreign keys to list.
        QCOMPARE(e->keys()->count(), 0);
        ui::clickItem(e->tblSrc(), "ORDERS");
        QCOMPARE(e->fldSrc()->Items(), QStringList({"ID", "CUST_ID", "SHIP_ID", "REF"}));
        // Each entry reads "constraint : References : referenced table".
        QCOMPARE(e->keys()->Items(),
                 QStringList({"FK_ORD_CUST : References : CUSTOMERS", "FK_ORD_SHIP : References : SHIPPERS"}));
        // The rows follow the server's own order of the constraints.
        QCOMPARE(e->db->column("SELECT RDB$CONSTRAINT_NAME FROM RDB$RELATION_CONSTRAINTS "
                               "WHERE RDB$CONSTRAINT_TYPE='FOREIGN KEY' AND RDB$RELATION_NAME='ORDERS'"),
                 QStringList({"FK_ORD_CUST", "FK_ORD_SHIP"}));

        // A source field is picked first so the key click below can be seen switching the screen
        // to remove mode.
        ui::clickItem(e->fldSrc(), "CUST_ID");
        // Index 1 is FK_ORD_SHIP, in the server's order checked above.
        ui::clickItem(e->keys(), 1);
        QCOMPARE(e->memo()->Text(), QString("ALTER TABLE ORDERS DROP CONSTRAINT FK_ORD_SHIP"));
        QCOMPARE(e->commit()->text(), QString("Remove Foreign Key"));
        QVERIFY(e->commit()->isEnabled());
        // Remove mode clears and disables the destination lists, the name and the rules, so only
        // the drop statement can be committed.
        QCOMPARE(e->tblDest()->count(), 0);
        QVERIFY(!e->tblDest()->isEnabled());
        QCOMPARE(e->fldDest()->count(), 0);
        QVERIFY(!e->fldDest()->isEnabled());
        QVERIFY(!e->name()->isEnabled());
        QVERIFY(!e->onDelete()->isEnabled());

        ui::click(e->commit());
        QVERIFY(e->context.sink.errors.isEmpty());
        QVERIFY(!e->commit()->isEnabled());
        // The remaining key shows RESTRICT because the setup made it without rules.
        QCOMPARE(e->foreignKeys(), QStringList({"FK_ORD_CUST ORDERS(CUST_ID) -> CUSTOMERS RESTRICT / RESTRICT"}));

        // Nothing is re-read after a commit: dropping the same key again is the server's to refuse.
        QCOMPARE(e->keys()->count(), 2);
        ui::clickItem(e->keys(), 1);
        ui::click(e->commit());
        // The server refuses the second drop with one error naming the key; commit stays enabled
        // and the memo keeps the statement for a retry.
        QCOMPARE(e->context.sink.errors.size(), 1);
        QVERIFY(e->context.sink.errors.first().contains("FK_ORD_SHIP"));
        QVERIFY(e->commit()->isEnabled());
        QCOMPARE(e->memo()->Text(), QString("ALTER TABLE ORDERS DROP CONSTRAINT FK_ORD_SHIP"));

        // A source-table click re-reads the keys; clearing the already empty
        // name is what takes the commit away.
        ui::clickItem(e->tblSrc(), "ORDERS");
        QCOMPARE(e->keys()->Items(), QStringList({"FK_ORD_CUST : References : CUSTOMERS"}));
        QCOMPARE(e->commit()->text(), QString("Create/Remove Foreign Key"));
        QVERIFY(!e->commit()->isEnabled());
        QCOMPARE(e->memo()->Text(), QString());

        // A source-field click leaves remove mode.
        ui::clickItem(e->keys(), 0);
        // Clicking a key enables commit; the field click that follows must take it away again.
        QVERIFY(e->commit()->isEnabled());
        ui::clickItem(e->fldSrc(), "SHIP_ID");
        QCOMPARE(e->commit()->text(), QString("Create/Remove Foreign Key"));
        QVERIFY(!e->commit()->isEnabled());
        // Leaving remove mode refills the destination tables with all three tables.
        QCOMPARE(e->tblDest()->Items(), QStringList({"CUSTOMERS", "ORDERS", "SHIPPERS"}));
        QCOMPARE(e->memo()->Text(), QString());
        // The count is still one, the error from the earlier refused drop.
        QCOMPARE(e->context.sink.errors.size(), 1);
    }

    void namesHoldingQuotesListTheirKeys()
    {
        // The table and constraint names carry single quotes; the catalogue queries double them,
        // so the key is listed with no error.
        auto e = editor(Shop + QStringList{
            "CREATE TABLE \"O'NEIL\" (ID INTEGER NOT NULL PRIMARY KEY, CUST_ID INTEGER, "
            "CONSTRAINT \"FK'Q\" FOREIGN KEY (CUST_ID) REFERENCES CUSTOMERS (ID))"});
        ui::clickItem(e->tblSrc(), "O'NEIL");
        QVERIFY(e->context.sink.errors.isEmpty());
        QCOMPARE(e->keys()->Items(), QStringList({"FK'Q : References : CUSTOMERS"}));
    }

    void serverRefusalLeavesTheStatementToRetry_data()
    {
        QTest::addColumn<QString>("sourceField");
        QTest::addColumn<QString>("destinationField");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("serverSays");
        QTest::newRow("destination field without a unique key")
            << "REF" << "NAME" << "FK_NAME" << "could not find UNIQUE or PRIMARY KEY constraint";
        // FK_ORD_SHIP still exists after the setup, so the name collides.
        QTest::newRow("constraint name already taken") << "CUST_ID" << "ID" << "FK_ORD_SHIP" << "FK_ORD_SHIP";
        // The name is 37 characters long.
        QTest::newRow("constraint name too long")
            << "CUST_ID" << "ID" << "FK_ORDERS_TO_CUSTOMERS_BY_CUSTOMER_ID" << "Name longer than database column size";
    }
    void serverRefusalLeavesTheStatementToRetry()
    {
        QFETCH(QString, sourceField);
        QFETCH(QString, destinationField);
        QFETCH(QString, name);
        QFETCH(QString, serverSays);
        // FK_ORD_CUST is dropped in setup, which leaves CUST_ID free while FK_ORD_SHIP stays in
        // place to collide with.
        auto e = editor(ShopWithKeys + QStringList{"ALTER TABLE ORDERS DROP CONSTRAINT FK_ORD_CUST"});
        e->chain("ORDERS", sourceField, "CUSTOMERS", destinationField);
        ui::type(e->name(), name);
        // Kept so the test can show that the refusal leaves the statement unchanged for a retry.
        const QString shown = e->memo()->Text();
        ui::click(e->commit());
        QCOMPARE(e->context.sink.errors.size(), 1);
        QVERIFY2(e->context.sink.errors.first().contains(serverSays), qPrintable(e->context.sink.errors.first()));
        QVERIFY(e->commit()->isEnabled());
        QCOMPARE(e->memo()->Text(), shown);
        // The failed statement leaves no transaction open on the shared connection.
        QVERIFY(!e->context.session.SessionConnection->activeTransaction());
        QCOMPARE(e->foreignKeys(), QStringList({"FK_ORD_SHIP ORDERS(SHIP_ID) -> SHIPPERS RESTRICT / RESTRICT"}));

        // The screen goes on: a sound key from the same screen is created.
        e->chain("ORDERS", "CUST_ID", "CUSTOMERS", "ID");
        ui::type(e->name(), "FK_OK");
        ui::click(e->commit());
        // The error count stays at one, so the retry adds no new error.
        QCOMPARE(e->context.sink.errors.size(), 1);
        QCOMPARE(e->foreignKeys(), QStringList({"FK_OK ORDERS(CUST_ID) -> CUSTOMERS CASCADE / CASCADE",
                                                "FK_ORD_SHIP ORDERS(SHIP_ID) -> SHIPPERS RESTRICT / RESTRICT"}));
    }

    void sourceFieldsUnreachable()
    {
        auto e = editor(Shop);
        ui::clickItem(e->tblSrc(), "CUSTOMERS");
        QCOMPARE(e->fldSrc()->count(), 3);
        // The screen works on the session's shared connection, so closing it and pointing it at a
        // missing file makes the next read fail.
        TSQLConnection &shared = *e->context.session.SessionConnection;
        const QString database = shared.Params.value("database");
        shared.Close();
        shared.Params.setValue("database", e->db->path() + ".gone");

        ui::clickItem(e->tblSrc(), "ORDERS");
        QCOMPARE(e->context.sink.messages, QStringList({"Connection is unable to connect"}));
        // A failed connect gives both a message and an error. The field list is emptied, but
        // ORDERS stays the current item.
        QCOMPARE(e->context.sink.errors.size(), 1);
        QCOMPARE(e->fldSrc()->count(), 0);
        QCOMPARE(e->tblSrc()->currentItem()->text(), QString("ORDERS"));

        shared.Params.setValue("database", database);
        // With the path restored the same click succeeds with no new error, so the closed
        // connection is opened again from its parameters.
        ui::clickItem(e->tblSrc(), "ORDERS");
        QCOMPARE(e->fldSrc()->Items(), QStringList({"ID", "CUST_ID", "SHIP_ID", "REF"}));
        QCOMPARE(e->context.sink.errors.size(), 1);
    }

    // A key listed for a table whose name needs quoting is dropped from that
    // table, and a new key runs from its picked column to another such table:
    // the twins on both ends, with keys and columns of the same names, get
    // nothing, and no other key appears or goes.
    void pickedTablesGetTheKeyTheirTwinsDoNot_data() { hostile::addRows(); }
    void pickedTablesGetTheKeyTheirTwinsDoNot()
    {
        QFETCH(QString, table);
        QFETCH(QString, twin);
        QFETCH(QString, written);
        // The parent is whichever of "orders" and "My Table" the row's table is not, so both ends
        // need quoting. Each parent gets an upper-case twin with the same "Key" column.
        const bool orders = table == "orders";
        const QString parent = orders ? "My Table" : "orders";
        const QString parentTwin = orders ? "MY_TABLE" : "ORDERS";
        const QString parentWritten = orders ? "\"My Table\"" : "\"orders\"";
        auto e = editor(hostile::schema(table, twin) + QStringList{
            "CREATE TABLE " + parentWritten + " (\"Key\" INTEGER NOT NULL PRIMARY KEY)",
            "CREATE TABLE " + parentTwin + " (\"Key\" INTEGER NOT NULL PRIMARY KEY)",
        });
        // Snapshots of the twins, the parent and the keys, taken so that afterwards only the
        // intended change can be seen.
        const QStringList twinBefore = hostile::catalogue(*e->db, twin);
        const QStringList parentBefore = hostile::catalogue(*e->db, parent);
        const QStringList parentTwinBefore = hostile::catalogue(*e->db, parentTwin);
        const QStringList keysBefore = sorted(e->foreignKeys());
        // The table's columns include case twins (Note and NOTE, Ref and REF), so a name that is
        // not quoted would hit the wrong one.
        const QStringList columns = {"Key INTEGER NOT NULL", "Note VARCHAR(20)", "NOTE VARCHAR(20)", "Ref INTEGER", "REF INTEGER"};

        ui::clickItem(e->tblSrc(), table);
        // The hostile schema gives the table the key fk_low to customer.
        QCOMPARE(e->keys()->Items(), QStringList{"fk_low : References : customer"});
        ui::clickItem(e->keys(), 0);
        // The table is written in its quoted form, and the lower-case constraint name is
        // double-quoted.
        QCOMPARE(e->memo()->Text(), "ALTER TABLE " + written + " DROP CONSTRAINT \"fk_low\"");
        ui::click(e->commit());
        QCOMPARE(e->context.sink.errors, QStringList());
        QCOMPARE(hostile::catalogue(*e->db, table), columns + QStringList{"UNIQUE uq_low NOTE"});
        QCOMPARE(hostile::catalogue(*e->db, twin), twinBefore);
        QStringList keys = keysBefore;
        // removeAll must find exactly one entry: the dropped key, whose field is the upper-case
        // REF.
        QCOMPARE(keys.removeAll("fk_low " + table + "(REF) -> customer RESTRICT / RESTRICT"), 1);
        QCOMPARE(sorted(e->foreignKeys()), keys);

        e->chain(table, "Ref", parent, "Key");
        // No type mismatch is reported, so the probe found the mixed-case Ref and Key rather than
        // their twins.
        QCOMPARE(e->context.sink.messages, QStringList()); // the type probe read both columns
        // "fk new" becomes fk_new and goes in unquoted, so the server stores it as FK_NEW.
        ui::type(e->name(), "fk new");
        QCOMPARE(e->memo()->Text(), "ALTER TABLE " + written + " ADD CONSTRAINT fk_new FOREIGN KEY(\"Ref\") \r\n"
                                    "REFERENCES " + parentWritten + "(\"Key\") \r\n"
                                    "ON DELETE CASCADE \r\n"
                                    "ON UPDATE CASCADE");
        ui::click(e->commit());
        QCOMPARE(e->context.sink.errors, QStringList());
        QCOMPARE(hostile::catalogue(*e->db, table),
                 columns + QStringList({"FOREIGN KEY FK_NEW Ref -> " + parent, "UNIQUE uq_low NOTE"}));
        QCOMPARE(hostile::catalogue(*e->db, twin), twinBefore);
        QCOMPARE(hostile::catalogue(*e->db, parent), parentBefore);
        QCOMPARE(hostile::catalogue(*e->db, parentTwin), parentTwinBefore);
        keys << "FK_NEW " + table + "(Ref) -> " + parent + " CASCADE / CASCADE";
        QCOMPARE(sorted(e->foreignKeys()), sorted(keys));
    }

    // Before a foreign key is made, the line counts the rows whose value has
    // no parent; the statement and the commit are as without it.
    void orphansLine_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("statement");
        // The rule lines shared by every expected statement.
        const QString rules = " \r\nON DELETE CASCADE \r\nON UPDATE CASCADE";
        // Rows 11 and 13 point at customers 2 and 3, which do not exist. Row 12 holds NULL and is
        // not counted.
        QTest::newRow("orphans") << "ORDERS" << "CUST_ID" << "CUSTOMERS" << "ID"
                                 << "2 rows of ORDERS refer to no CUSTOMERS row" << QStringList({"11", "13"})
                                 << "ALTER TABLE ORDERS ADD CONSTRAINT fk_x FOREIGN KEY(CUST_ID) \r\nREFERENCES CUSTOMERS(ID)" + rules;
        // One orphan gives the singular form "1 row ... refers".
        QTest::newRow("quoted lower-case tables")
            << "orders" << "cust" << "customers" << "id" << "1 row of orders refers to no customers row" << QStringList({"2"})
            << "ALTER TABLE \"orders\" ADD CONSTRAINT fk_x FOREIGN KEY(\"cust\") \r\nREFERENCES \"customers\"(\"id\")" + rules;
        // SHIP_ID holds only 5, which exists, or NULL, so the line stays empty and no rows are
        // offered.
        QTest::newRow("every row has its parent or NULL")
            << "ORDERS" << "SHIP_ID" << "SHIPPERS" << "ID" << "" << QStringList()
            << "ALTER TABLE ORDERS ADD CONSTRAINT fk_x FOREIGN KEY(SHIP_ID) \r\nREFERENCES SHIPPERS(ID)" + rules;
    }
    void orphansLine()
    {
        QFETCH(QString, source);
        QFETCH(QString, field);
        QFETCH(QString, destination);
        QFETCH(QString, key);
        QFETCH(QString, line);
        QFETCH(QStringList, ids);
        QFETCH(QString, statement);
        auto e = editor(Shop + QStringList{
            "INSERT INTO CUSTOMERS VALUES (1, 'a', 'a')",
            "INSERT INTO SHIPPERS VALUES (5)",
            "INSERT INTO ORDERS VALUES (10, 1, 5, 'r')",
            "INSERT INTO ORDERS VALUES (11, 2, NULL, 'r')",
            "INSERT INTO ORDERS VALUES (12, NULL, 5, 'r')",
            "INSERT INTO ORDERS VALUES (13, 3, NULL, 'r')",
            "CREATE TABLE \"customers\" (\"id\" INTEGER NOT NULL PRIMARY KEY)",
            "CREATE TABLE \"orders\" (\"no\" INTEGER NOT NULL, \"cust\" INTEGER)",
            "INSERT INTO \"customers\" VALUES (1)",
            "INSERT INTO \"orders\" VALUES (1, 1)",
            "INSERT INTO \"orders\" VALUES (2, 2)",
        });
        // A console on the same context; the hook finishes its load when the show-rows button
        // opens it modally.
        TFrmSQL console(e->context);
        e->context.shows.onModal = [&](Screen &screen) {
            if (&screen == &console)
                console.finishLoad();
        };
        e->chain(source, field, destination, key);
        // The line appears as soon as the chain is complete, before any name is typed.
        QCOMPARE(ui::find<QLabel>(e->screen.get(), "LblSqlNote")->text(), line);
        QVERIFY(!e->commit()->isEnabled());
        ui::type(e->name(), "fk_x");
        QVERIFY(e->commit()->isEnabled());
        QCOMPARE(e->memo()->Text(), statement);
        // Typing the name leaves the line as it was.
        QCOMPARE(ui::find<QLabel>(e->screen.get(), "LblSqlNote")->text(), line);
        auto *showRows = ui::find<QPushButton>(e->screen.get(), "CmdShowRows");
        // The show-rows button is visible only when there are orphans to list.
        QCOMPARE(!showRows->isHidden(), !ids.isEmpty());
        if (!ids.isEmpty()) {
            ui::click(showRows);
            auto *grid = ui::find<TResultGrid>(&console, "JvDBGResults");
            QStringList shown;
            // Row 0 is the grid's header, and the cells are trimmed before they are compared with
            // the ids.
            for (int row = 1; row < grid->RowCount(); ++row)
                shown << grid->Cells(0, row).trimmed();
            QCOMPARE(shown, ids);
        }
        QVERIFY(e->context.sink.errors.isEmpty());
        // The server judges as before: orphans refuse the key.
        ui::click(e->commit());
        // With orphans the server refuses the key, giving exactly one error.
        QCOMPARE(e->context.sink.errors.size(), ids.isEmpty() ? 0 : 1);
    }

    // A foreign key refers to a primary key or unique constraint, in its
    // fields' order, or the server refuses it whatever the data. The line says
    // so before the commit, and the server agrees; quoted names are looked up
    // as themselves, not as their upper-case twins.
    void keyOfTheParentJudgedByServer_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("line");
        // Empty means the show button stays hidden.
        QTest::addColumn<QString>("shown"); // what "Show" lists; empty: not offered
        const QString refused = ": the server will refuse this foreign key";
        // CODE has no key, so "Show" lists CUSTOMERS' primary key and unique constraint instead.
        QTest::newRow("field without a key") << "REF" << "CUSTOMERS" << "CODE"
                                             << "CODE of CUSTOMERS is no primary key or unique field" + refused
                                             << "Keys of CUSTOMERS:\r\nprimary key PK_CUSTOMERS (ID)\r\n"
                                                "unique UQ_CUSTOMERS_NAME (NAME)";
        QTest::newRow("unique field") << "REF" << "CUSTOMERS" << "NAME" << "" << "";
        QTest::newRow("primary key") << "CUST_ID" << "CUSTOMERS" << "ID" << "" << "";
        // The quoted "Code" has a unique constraint; its unquoted twin CODE beside it has none.
        QTest::newRow("quoted unique field beside its twin without a key") << "REF" << "customers" << "Code" << "" << "";
        // Looked up as itself, CODE has no key; the message quotes "customers" and the key names
        // as they must be written.
        QTest::newRow("upper-case twin of a quoted unique field")
            << "REF" << "customers" << "CODE" << "CODE of \"customers\" is no primary key or unique field" + refused
            << "Keys of \"customers\":\r\nprimary key \"pk customers\" (\"id\")\r\nunique \"uq code\" (\"Code\")";
    }
    void keyOfTheParentJudgedByServer()
    {
        QFETCH(QString, source);
        QFETCH(QString, destination);
        QFETCH(QString, key);
        QFETCH(QString, line);
        QFETCH(QString, shown);
        // The two customers tables differ only in case, so each lookup must keep quoted and plain
        // names apart.
        auto e = editor({
            "CREATE TABLE CUSTOMERS (ID INTEGER NOT NULL, NAME VARCHAR(10), CODE VARCHAR(10), "
            "CONSTRAINT PK_CUSTOMERS PRIMARY KEY (ID), CONSTRAINT UQ_CUSTOMERS_NAME UNIQUE (NAME))",
            "CREATE TABLE \"customers\" (\"id\" INTEGER NOT NULL, \"Code\" VARCHAR(10), CODE VARCHAR(10), "
            "CONSTRAINT \"pk customers\" PRIMARY KEY (\"id\"), CONSTRAINT \"uq code\" UNIQUE (\"Code\"))",
            "CREATE TABLE ORDERS (ID INTEGER NOT NULL PRIMARY KEY, CUST_ID INTEGER, REF VARCHAR(10))",
        });
        auto *note = ui::find<QLabel>(e->screen.get(), "LblSqlNote");
        auto *show = ui::find<QPushButton>(e->screen.get(), "CmdShowDependents");
        e->chain("ORDERS", source, destination, key);
        QCOMPARE(note->text(), line);
        QCOMPARE(!show->isHidden(), !shown.isEmpty());
        if (!shown.isEmpty()) {
            ui::click(show);
            QCOMPARE(e->context.sink.messages, QStringList{shown});
        }
        ui::type(e->name(), "FK_X");
        QCOMPARE(note->text(), line); // information only: the commit is offered as before
        QVERIFY(e->commit()->isEnabled());
        ui::click(e->commit());
        // The server refuses exactly the rows the line warned about.
        QCOMPARE(e->context.sink.errors.size(), line.isEmpty() ? 0 : 1);
        const QStringList made = line.isEmpty() ? QStringList{"FK_X ORDERS(" + source + ") -> " + destination + " CASCADE / CASCADE"}
                                                : QStringList();
        QCOMPARE(e->foreignKeys(), made);
    }

    // A few rows can be slow to check: here each looks for its parent through
    // every row of a large table, on a column without an index. The check is
    // given up for time, and the line says so rather than calling the small
    // table large; the check stays on offer and gives the answer in full.
    // (The editor itself does not check the data of a foreign key to a column
    // that is no key, which the server refuses anyway: the check is asked of
    // the line directly.)
    void slowCheckOfASmallTableIsNotCalledLarge()
    {
        // BIGP has 50000 rows and no index on V. The 200 ORDERS rows hold CUST_ID from -1 to -200,
        // none of which is a V value.
        auto e = editor(Shop + QStringList{
            "CREATE TABLE BIGP (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 50000) DO BEGIN "
            "INSERT INTO BIGP VALUES (:I, :I); I = I + 1; END END",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 200) DO BEGIN "
            "INSERT INTO ORDERS VALUES (:I, -1 - :I, NULL, 'r'); I = I + 1; END END",
        });
        auto *line = ui::find<QLabel>(e->screen.get(), "LblSqlNote");
        auto *checkNow = ui::find<QPushButton>(e->screen.get(), "CmdCheckNow");
        auto *note = e->screen->findChild<StatementNote *>();
        QVERIFY(note);
        // Counts updated signals, so the test can wait for the background count to finish.
        QSignalSpy counted(note, &StatementNote::updated);

        // V is no key, so only that line is shown, no data check runs and Check now stays hidden.
        e->chain("ORDERS", "CUST_ID", "BIGP", "V");
        QCOMPARE(line->text(), QString("V of BIGP is no primary key or unique field: the server will refuse this foreign key"));
        QVERIFY(checkNow->isHidden());
        DataCheck check;
        check.kind = DataCheck::Kind::Orphans;
        check.table = "ORDERS";
        check.fields = {"CUST_ID"};
        check.parentTable = "BIGP";
        check.parentFields = {"V"};
        // The check gives up for time, and Check now is offered.
        note->check(check);
        QCOMPARE(line->text(), QString("not checked: the check takes longer than 200 ms"));
        QVERIFY(!checkNow->isHidden());
        // Waits up to 30 s for the one background update, then checks that it leaves the line
        // alone rather than calling BIGP's table large.
        QTRY_COMPARE_WITH_TIMEOUT(counted.count(), 1, 30000); // the table counted in the background
        QCOMPARE(line->text(), QString("not checked: the check takes longer than 200 ms"));
        QVERIFY(!checkNow->isHidden());
        ui::type(e->name(), "fk_x");
        QCOMPARE(e->memo()->Text(), QString("ALTER TABLE ORDERS ADD CONSTRAINT fk_x FOREIGN KEY(CUST_ID) \r\n"
                                            "REFERENCES BIGP(V) \r\nON DELETE CASCADE \r\nON UPDATE CASCADE"));
        QVERIFY(e->commit()->isEnabled());
        // Typing the name and rebuilding the statement still leave the line unchanged.
        QCOMPARE(line->text(), QString("not checked: the check takes longer than 200 ms"));

        // Check now runs the check in full, with no time limit. All 200 rows are orphans, so Show
        // rows appears and Check now hides again.
        ui::click(checkNow);
        QTRY_COMPARE_WITH_TIMEOUT(line->text(), QString("200 rows of ORDERS refer to no BIGP row"), 30000);
        QVERIFY(checkNow->isHidden());
        QVERIFY(!ui::find<QPushButton>(e->screen.get(), "CmdShowRows")->isHidden());
        QVERIFY(e->commit()->isEnabled());
        QVERIFY(e->context.sink.errors.isEmpty());
    }
};

// A full application object, since the screens are widgets.
QTEST_MAIN(FrmFKTest)
#include "tst_frmfk.moc"
