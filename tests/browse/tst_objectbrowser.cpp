// The object browser against real Firebird: its three lists and the
// hand-over of a clicked object to the SQL console.
#include "app/ui/Screens.h"
#include "browse/ui/TFrmShowTbls.h"
#include "browse/ui/TFrmSQL.h"
#include "browse/ui/TResultGrid.h"
#include "kit/ui/TListBox.h"
#include "kit/ui/TMemo.h"
#include "session/SqlText.h"
#include "tests/support/HostileNames.h"
#include "tests/support/Scripted.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiDriver.h"

#include <QtTest>

namespace {

// Each table gets records that tell it apart after a click: CUSTOMER starts with 1 and Ada, "Order
// Lines" holds 7, " LEAD" holds 1 and LEAD holds 2. So the first record in the console's grid
// shows which table the statement really read, even between the two twins.
const QStringList shop = {
    "CREATE TABLE CUSTOMER (ID INTEGER, NAME VARCHAR(20))",
    "CREATE TABLE \"Order Lines\" (ID INTEGER)",
    "INSERT INTO CUSTOMER VALUES (1, 'Ada')",
    "INSERT INTO CUSTOMER VALUES (2, 'Bo')",
    "INSERT INTO \"Order Lines\" VALUES (7)",
    // Twins that only a leading blank tells apart.
    "CREATE TABLE \" LEAD\" (N INTEGER)",
    "CREATE TABLE LEAD (N INTEGER)",
    "INSERT INTO \" LEAD\" VALUES (1)",
    "INSERT INTO LEAD VALUES (2)",
};

// Holds a browser screen and the console it hands over to, both built on one TestContext. Tests
// read the messages, errors, shown screens and pending SQL from that context.
struct Browser {
    std::unique_ptr<TestDatabase> db;
    TestContext context;
    std::unique_ptr<TFrmSQL> console;
    std::unique_ptr<TFrmShowTbls> screen;

    // Builds the database from setup, or returns false when it cannot be made; server rows turn
    // that false into a skip. With connected false the session gets no connection, which is the
    // case the first test checks. The console is made before the browser, and the browser is shown
    // last so its lists fill against a ready context.
    bool open(const QString &where, const QStringList &setup, bool connected = true)
    {
        db = TestDatabase::make(where, setup);
        if (!db->isValid())
            return false;
        if (connected) {
            // The session owns the connection, and configure points it at this test's database;
            // the browser reads its lists through it.
            context.session.SessionConnection = std::make_unique<TSQLConnection>();
            db->configure(*context.session.SessionConnection);
        }
        // A TFrmSQL must exist on the context before a click can hand over to it;
        // aMissingConsoleIsReportedAndNothingShown resets this pointer to see what happens when
        // none exists.
        console = std::make_unique<TFrmSQL>(context);
        screen = std::make_unique<TFrmShowTbls>(context);
        // The console opened by a click has loaded its result when the user looks.
        context.shows.onModal = [this](Screen &) { console->finishLoad(); };
        screen->show();
        return true;
    }
    // Each helper finds a child widget by its object name; memo gives the console's statement text
    // as it stands.
    TListBox *list(const char *name) const { return ui::find<TListBox>(screen.get(), name); }
    TResultGrid *grid() const { return ui::find<TResultGrid>(console.get(), "JvDBGResults"); }
    QString memo() const { return ui::find<TMemo>(console.get(), "MmoSQL")->Text(); }
};

}

class ObjectBrowserTest : public QObject {
    Q_OBJECT

private slots:
    // With no connection on the session, showing the browser only posts this note to messages: no
    // list is filled and no error is raised.
    void withoutConnectionDataOnlyTellsSo()
    {
        Browser browser;
        QVERIFY(browser.open("embedded", {}, false));
        QCOMPARE(browser.context.sink.messages,
                 QStringList{"Must select connection data first before you can\n\radd or remove any roles."});
        QCOMPARE(browser.list("LstTbls")->count(), 0);
        QCOMPARE(browser.context.sink.errors, QStringList());
    }

    // Runs the same checks on an embedded database and through a server; the server row is skipped
    // when no server answers.
    void listsTablesNoProceduresAndTheSystemTriggers_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("embedded") << "embedded";
        QTest::newRow("server") << "server";
    }
    void listsTablesNoProceduresAndTheSystemTriggers()
    {
        QFETCH(QString, where);
        Browser browser;
        if (!browser.open(where, shop))
            QSKIP("no loopback test server is running");
        QCOMPARE(browser.context.sink.errors, QStringList());
        // The twins stay two separate entries, and the one with a leading blank comes first, ahead
        // of CUSTOMER.
        QCOMPARE(browser.list("LstTbls")->Items(), QStringList({" LEAD", "CUSTOMER", "LEAD", "Order Lines"}));
        // The shop setup makes no procedures, so this list stays empty.
        QCOMPARE(browser.list("LstSPs")->count(), 0);
        const QStringList triggers = browser.list("LstTrigName")->Items();
        // The count must match the catalogue's full RDB$TRIGGERS count, so every trigger there is
        // listed. The shop makes none of its own, so each name must carry a system prefix (RDB$ or
        // CHECK_).
        QCOMPARE(triggers.size(), browser.db->column("SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS").size());
        QVERIFY(triggers.size() > 0);
        for (const QString &trigger : triggers)
            QVERIFY2(trigger.startsWith("RDB$") || trigger.startsWith("CHECK_"), qPrintable(trigger));
    }

    // Each row gives the name to click, the exact statement expected in PendingSQL (lines joined
    // by CR LF, the name quoted only when it needs it) and the first record's cells.
    void tableClickHandsItsRecordsToTheConsole_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("firstRecord");
        QTest::newRow("plain name") << "CUSTOMER" << "SELECT *\r\nFROM CUSTOMER" << QStringList({"1", "Ada"});
        QTest::newRow("name that needs quotes") << "Order Lines" << "SELECT *\r\nFROM \"Order Lines\"" << QStringList{"7"};
        QTest::newRow("leading blank, beside its twin") << " LEAD" << "SELECT *\r\nFROM \" LEAD\"" << QStringList{"1"};
        QTest::newRow("twin of the leading blank") << "LEAD" << "SELECT *\r\nFROM LEAD" << QStringList{"2"};
    }
    void tableClickHandsItsRecordsToTheConsole()
    {
        QFETCH(QString, table);
        QFETCH(QString, statement);
        QFETCH(QStringList, firstRecord);
        Browser browser;
        QVERIFY(browser.open("embedded", shop));
        ui::clickItem(browser.list("LstTbls"), table);
        // "TB" is the kind the browser sets for a table's records.
        QCOMPARE(browser.context.session.PendingSQLKind, QString("TB"));
        QCOMPARE(browser.context.session.PendingSQL, statement);
        // Exactly one screen is shown per click, and it is the console, shown modal.
        QCOMPARE(browser.context.shows.shown.size(), size_t(1));
        QCOMPARE(browser.context.shows.shown[0].name, QString("TFrmSQL"));
        QVERIFY(browser.context.shows.shown[0].modal);
        QCOMPARE(browser.context.sink.errors, QStringList());
        // The header plus the records: CUSTOMER has two records and so three rows, while each
        // other table has one record and two rows. firstRecord has two cells only for CUSTOMER,
        // which picks 3 over 2.
        QCOMPARE(browser.grid()->RowCount(), firstRecord.size() == 2 ? 3 : 2);
        // Row 0 is the header, so the first record is in row 1.
        for (int c = 0; c < firstRecord.size(); ++c)
            QCOMPARE(browser.grid()->Cells(c, 1), firstRecord[c]);
    }

    // A table whose name only stands quoted, beside its twin: the click
    // shows the records of the table clicked.
    void hostileTableClickShowsItsOwnRecords_data() { hostile::addRows(); }
    // The rows come from hostile::addRows with the columns table, twin and written. written is the
    // name as SQL text spells it; the twin is written through sqlIdentifier. The clicked table
    // holds 1 and its twin 2, so cell (0, 1) tells them apart.
    void hostileTableClickShowsItsOwnRecords()
    {
        QFETCH(QString, table);
        QFETCH(QString, twin);
        QFETCH(QString, written);
        Browser browser;
        QVERIFY(browser.open("embedded", {"CREATE TABLE " + written + " (N INTEGER)",
                                          "CREATE TABLE " + sqlIdentifier(twin) + " (N INTEGER)",
                                          "INSERT INTO " + written + " VALUES (1)",
                                          "INSERT INTO " + sqlIdentifier(twin) + " VALUES (2)"}));
        ui::clickItem(browser.list("LstTbls"), table);
        // The statement must carry the name exactly as written, not a form that could match the
        // twin.
        QCOMPARE(browser.context.session.PendingSQL, "SELECT *\r\nFROM " + written);
        QCOMPARE(browser.context.sink.errors, QStringList());
        QCOMPARE(browser.grid()->RowCount(), 2);
        QCOMPARE(browser.grid()->Cells(0, 1), QString("1"));
    }

    // Names come back from the catalogue padded with blanks; quotes in them are doubled.
    void procedureAndTriggerClicksShowTheirSource_data()
    {
        // Each row gives the list to click in, the name to click, the kind, the exact statement
        // and the source the memo must show. A quote in a name is doubled inside the literal:
        // O'NEIL becomes 'O''NEIL'.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("source");
        QTest::newRow("procedure")
            << "LstSPs" << "GET_TOTAL" << "SP"
            << "SELECT RDB$PROCEDURE_SOURCE\r\nFROM RDB$PROCEDURES\r\nWHERE RDB$PROCEDURE_NAME='GET_TOTAL'"
            << "BEGIN T = 42; SUSPEND; END";
        QTest::newRow("procedure with a quote")
            << "LstSPs" << "O'NEIL" << "SP"
            << "SELECT RDB$PROCEDURE_SOURCE\r\nFROM RDB$PROCEDURES\r\nWHERE RDB$PROCEDURE_NAME='O''NEIL'"
            << "BEGIN T = 1; SUSPEND; END";
        QTest::newRow("trigger")
            << "LstTrigName" << "CUSTOMER_BI" << "TR"
            << "SELECT RDB$TRIGGER_SOURCE\r\nFrom RDB$TRIGGERS\r\nWHERE RDB$TRIGGER_NAME='CUSTOMER_BI'"
            << "AS BEGIN NEW.ID = NEW.ID + 1; END";
        QTest::newRow("trigger with a quote")
            << "LstTrigName" << "IT'S" << "TR"
            << "SELECT RDB$TRIGGER_SOURCE\r\nFrom RDB$TRIGGERS\r\nWHERE RDB$TRIGGER_NAME='IT''S'"
            << "AS BEGIN NEW.NAME = 'x'; END";
        QTest::newRow("trigger with a leading blank, beside its twin")
            << "LstTrigName" << " LEAD_BU" << "TR"
            << "SELECT RDB$TRIGGER_SOURCE\r\nFrom RDB$TRIGGERS\r\nWHERE RDB$TRIGGER_NAME=' LEAD_BU'"
            << "AS BEGIN NEW.N = 10; END";
        QTest::newRow("twin of the leading blank")
            << "LstTrigName" << "LEAD_BU" << "TR"
            << "SELECT RDB$TRIGGER_SOURCE\r\nFrom RDB$TRIGGERS\r\nWHERE RDB$TRIGGER_NAME='LEAD_BU'"
            << "AS BEGIN NEW.N = 20; END";
    }
    void procedureAndTriggerClicksShowTheirSource()
    {
        QFETCH(QString, list);
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, statement);
        QFETCH(QString, source);
        Browser browser;
        // Adds two procedures and four triggers to the shop tables, among them names with an
        // apostrophe and a pair of twins that only a leading blank tells apart.
        QVERIFY(browser.open("embedded", shop + QStringList{
            "CREATE PROCEDURE GET_TOTAL RETURNS (T INTEGER) AS BEGIN T = 42; SUSPEND; END",
            "CREATE PROCEDURE \"O'NEIL\" RETURNS (T INTEGER) AS BEGIN T = 1; SUSPEND; END",
            "CREATE TRIGGER CUSTOMER_BI FOR CUSTOMER BEFORE INSERT AS BEGIN NEW.ID = NEW.ID + 1; END",
            "CREATE TRIGGER \"IT'S\" FOR CUSTOMER BEFORE UPDATE AS BEGIN NEW.NAME = 'x'; END",
            "CREATE TRIGGER \" LEAD_BU\" FOR LEAD BEFORE UPDATE AS BEGIN NEW.N = 10; END",
            "CREATE TRIGGER LEAD_BU FOR LEAD BEFORE UPDATE AS BEGIN NEW.N = 20; END"}));
        // list holds the list's object name as a QString; qPrintable gives the char form that
        // list() takes.
        TListBox *box = browser.list(qPrintable(list));
        int row = -1;
        // The catalogue pads names with blanks, so the row is found by comparing unpadded text; a
        // plain compare with name would match nothing.
        for (int i = 0; i < box->count(); ++i) {
            if (unpaddedName(box->item(i)->text()) == name)
                row = i;
        }
        QVERIFY(row >= 0);
        // The row shows the padded name, longer than name, yet the statement below must carry the
        // unpadded one.
        QVERIFY(box->item(row)->text().size() > name.size()); // shown as the server returns it
        ui::clickItem(box, row);
        QCOMPARE(browser.context.session.PendingSQLKind, kind);
        QCOMPARE(browser.context.session.PendingSQL, statement);
        QCOMPARE(browser.context.sink.errors, QStringList());
        // The console loads the statement's result and then puts the fetched source in the memo in
        // place of the statement.
        QCOMPARE(browser.memo(), source);
    }

    // A screen shown by a name that no screen has: the user is told, nothing is shown.
    void aMissingConsoleIsReportedAndNothingShown()
    {
        Browser browser;
        QVERIFY(browser.open("embedded", shop));
        // Destroys the console before the click, so the context holds no TFrmSQL to show.
        browser.console.reset();
        ui::clickItem(browser.list("LstTbls"), "CUSTOMER");
        QCOMPARE(browser.context.sink.errors, QStringList({"There is no screen named TFrmSQL."}));
        // The failed lookup shows nothing at all, so no modal hook runs.
        QCOMPARE(browser.context.shows.shown.size(), size_t(0));
    }

    // In the program the browser reaches the one console the program made.
    void programsBrowserShowsProgramsConsole()
    {
        // Unlike Browser::open, this builds the program's own screens through Screens and looks
        // them up with ui::screen, so the click must reach the console Screens made, not a second
        // one.
        auto db = TestDatabase::embedded(shop);
        TestContext context;
        context.session.SessionConnection = std::make_unique<TSQLConnection>();
        db->configure(*context.session.SessionConnection);
        Screens screens(context);
        auto &browser = ui::screen<TFrmShowTbls>(context);
        auto &console = ui::screen<TFrmSQL>(context);
        // The hook captures the console by reference; it stays valid because Screens outlives the
        // click.
        context.shows.onModal = [&](Screen &) { console.finishLoad(); };
        browser.show();
        ui::clickItem(ui::find<TListBox>(&browser, "LstTbls"), "CUSTOMER");
        QCOMPARE(context.sink.errors, QStringList());
        QCOMPARE(context.shows.shown.size(), size_t(1));
        // Cell (1, 1) is the NAME of CUSTOMER's first record.
        QCOMPARE(ui::find<TResultGrid>(&console, "JvDBGResults")->Cells(1, 1), QString("Ada"));
    }
};

// Runs every private slot of ObjectBrowserTest; each _data slot supplies rows to the test of the
// same name.
QTEST_MAIN(ObjectBrowserTest)
#include "tst_objectbrowser.moc"
