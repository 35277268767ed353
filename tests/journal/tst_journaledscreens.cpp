/*
 * Drives the program's screens as a user would, over a test server database whose session writes a
 * change journal to a temporary file. Each test checks that a committing screen journals what it
 * ran, and that running the journaled undo from the journal screen brings the catalogue back to
 * the snapshot taken before the change. Journaled owns the database, the journal, the context and
 * the screens. Its step() parses one scripted line and acts on a control of the screen shown last,
 * and undoChangesOf() picks a screen's journal rows and runs their undo. Users fills user
 * placeholders into setup statements and steps before they run.
 */
#include "kit/ui/Screen.h"
#include "app/ui/Screens.h"
#include "kit/ui/TRadioGroup.h"
#include "journal/ChangeJournal.h"
#include "journal/UndoComposer.h"
#include "session/SqlText.h"
#include "session/TSQLConnection.h"
#include "tests/support/CatalogueState.h"
#include "tests/support/HostileNames.h"
#include "tests/support/Scripted.h"
#include "tests/support/ServerUsers.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"
#include "tests/support/UiDriver.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Two tables that differ only in letter case, a parent table, two roles.
const QStringList Base = {
    "CREATE TABLE P (ID INTEGER NOT NULL, CONSTRAINT PK_P PRIMARY KEY (ID))",
    "CREATE TABLE \"orders\" (\"Key\" INTEGER NOT NULL, \"Note\" VARCHAR(20), REF INTEGER)",
    "CREATE TABLE ORDERS (\"Key\" INTEGER NOT NULL, \"Note\" VARCHAR(20), REF INTEGER)",
    "CREATE ROLE \"low role\"",
    "CREATE ROLE CLERK",
};

// Columns built on domains beside columns with a collation or a default of
// their own.
const QStringList Domains = {
    "CREATE DOMAIN D_CODE AS VARCHAR(10) CHARACTER SET UTF8",
    "CREATE DOMAIN D_CHECKED AS VARCHAR(10) DEFAULT 'none' NOT NULL CHECK (VALUE <> '')",
    "CREATE TABLE \"Stock\" (ID INTEGER NOT NULL, CODE D_CODE DEFAULT 'A' NOT NULL, KIND D_CHECKED, "
    "NAME VARCHAR(10) CHARACTER SET UTF8 COLLATE UNICODE_CI, LABEL D_CODE COLLATE UNICODE_CI_AI, "
    "QTY INTEGER DEFAULT 0, CONSTRAINT PK_STOCK PRIMARY KEY (ID))",
};

// The program's screens over a database of their own, with a journal.
struct Journaled {
    std::unique_ptr<TestDatabase> db;
    // Members are built in declaration order, and journal's initializer calls dir.filePath, so the
    // temporary directory must be declared, and so built, first.
    QTemporaryDir dir;
    ChangeJournal journal{dir.filePath("journal.sql")};
    TestContext context;
    // Built from context, so it must follow it: the screens reach the session and the journal
    // through the context that the constructor fills in.
    Screens screens{context};
    // Null until the first "show" step; every other verb looks its control up under this screen,
    // so a script must start with "show".
    Screen *current = nullptr;

    // Attaches the journal to the context, then has the test database configure a fresh session
    // connection and opens it. Screens shown later act over that open connection and journal
    // through it.
    explicit Journaled(std::unique_ptr<TestDatabase> database) : db(std::move(database))
    {
        context.journal = &journal;
        db->configure(context.session.makeConnection());
        context.session.connection().Open();
    }

    // Makes the named screen the target of later steps and shows it modally through the context's
    // show helper. It is hidden first.
    void show(const QString &name)
    {
        current = &ui::screen(context, name);
        current->hide();
        context.shows.showModal(*current);
    }

    // One step as a user takes it: "show TFrmX", "type Edit text", "keys Edit
    // text", "pick List item", "row List n", "choose Combo item", "click
    // Button", "radio Group n".
    void step(const QString &line)
    {
        // Splits on single spaces: "pick LstRoles low role" gives verb "pick", control "LstRoles"
        // and text "low role". Text is section 2 to the end, so item texts and typed values that
        // hold spaces survive whole.
        const QString verb = line.section(' ', 0, 0);
        const QString control = line.section(' ', 1, 1);
        const QString text = line.section(' ', 2);
        // "type" fills a line edit through ui::type, while "keys" sends real key clicks through
        // QTest. "row" and "radio" take a number, "pick" and "choose" take the visible text. An
        // unknown verb ends the whole run through qFatal, not just the test.
        if (verb == "show")
            show(control);
        else if (verb == "type")
            ui::type(ui::find<QLineEdit>(current, control), text);
        else if (verb == "keys")
            QTest::keyClicks(ui::find<QLineEdit>(current, control), text);
        else if (verb == "pick")
            ui::clickItem(ui::find<QListWidget>(current, control), text);
        else if (verb == "row")
            ui::clickItem(ui::find<QListWidget>(current, control), text.toInt());
        else if (verb == "choose")
            ui::pick(ui::find<QComboBox>(current, control), text);
        else if (verb == "click")
            ui::click(ui::find<QAbstractButton>(current, control));
        else if (verb == "radio")
            ui::clickRadio(ui::find<TRadioGroup>(current, control), text.toInt());
        else
            qFatal("no step %s", qPrintable(line));
    }

    // Takes back, on the journal screen, every change the screen made.
    void undoChangesOf(const QString &screen)
    {
        // Works on the journal screen itself, so afterwards current is that screen and no longer
        // the one whose changes are undone.
        show("TFrmJournal");
        auto *entries = ui::find<QListWidget>(current, "LstEntries");
        for (int row = 0; row < entries->count(); ++row) {
            // The screen name must stand between two spaces on each side, so a row of a screen
            // whose name only begins the same way is not picked. Every matching row is clicked
            // before the single Run Undo.
            if (entries->item(row)->text().contains("  " + screen + "  "))
                ui::clickItem(entries, row);
        }
        ui::click(ui::find<QAbstractButton>(current, "CmdRunUndo"));
    }

    // Reads the journal file back, not the in-memory journal, so this shows what a reader of the
    // file would see: one screen name per entry, in file order.
    QStringList screensJournaled()
    {
        QStringList names;
        for (const JournalEntry &entry : journal.file().read())
            names << entry.screen;
        return names;
    }
};

// Names for a row: %U% a plain user, %u% a lower-case one as a statement
// writes it, %l% the same as listed.
struct Users {
    // Filled from two fresh server accounts: upper from fresh() and lower from fresh(true), the
    // one named in lower case.
    QString upper, lower;
    QString fill(QString text) const
    {
        // QString::replace is case-sensitive by default, so %U% and %u% never touch each other.
        // %u% gets the name as sqlIdentifier writes it in a statement, and %l% gets the bare name
        // as a list shows it.
        text.replace("%U%", upper);
        text.replace("%u%", sqlIdentifier(lower));
        text.replace("%l%", lower);
        return text;
    }
    QStringList fill(const QStringList &lines) const
    {
        QStringList filled;
        for (const QString &line : lines)
            filled << fill(line);
        return filled;
    }
};

}

// Every screen that commits journals what it committed, and the undo the
// journal keeps, run from the journal screen, leaves the catalogue as it was
// before the screen's change: names that need quoting included.
class TestJournaledScreens : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function, so with no server every test is skipped, not failed.
    void init()
    {
        if (!TestDatabase::serverAvailable())
            QSKIP("no test server (scripts/fbserver.sh)");
    }

    // Each row gives setup statements run after Base, the user's steps, and how many journal
    // entries the screen must write, each under the screen's name.
    void screenChangeTakenBack_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("statements");
        const QStringList listed = {"GRANT SELECT ON P TO %U%"};
        const QStringList keyed = {"ALTER TABLE \"orders\" ADD PRIMARY KEY (\"Key\")"};
        // A foreign key under a name that needs quoting, from "orders".REF to P.ID, so that
        // dropping the table must bring back a constraint that refers to another table.
        const QStringList referring = {"ALTER TABLE \"orders\" ADD CONSTRAINT \"fk ref\" FOREIGN KEY (REF) REFERENCES P (ID) "
                                       "ON DELETE SET NULL"};
        // Grants to the quoted role on the lower-case table, including a column grant, then makes
        // the plain user a member of that role.
        const QStringList granted = {"GRANT SELECT, UPDATE(\"Note\") ON \"orders\" TO ROLE \"low role\"",
                                     "GRANT \"low role\" TO USER %U%"};

        QTest::newRow("table created")
            << QStringList()
            << QStringList{"show TFrmTables", "type TxtFldName id", "choose CmbFldType INTEGER", "click ChkPK",
                           "click CmdAddRemDef", "type TxtFldName note", "choose CmbFldType VARCHAR", "click ChkPK",
                           "click ChkNullable", "click CmdAddRemDef", "type TxtTableName new_t", "click CmdCreateTable"}
            << 1;
        // Setup gives "orders" a key, a foreign key and grants; the one drop must journal one
        // entry whose undo brings all of them back.
        QTest::newRow("table dropped with its key and grants")
            << keyed + referring + granted
            << QStringList{"show TFrmTables", "pick LstTableNames orders", "click CmdRemoveTable"} << 1;
        QTest::newRow("primary key added")
            << QStringList()
            << QStringList{"show TFrmIndexes", "pick LstTableNames orders", "choose CmbActions Set Primary Key",
                           "pick LstFldNames Key", "click CmdCommit"}
            << 1;
        QTest::newRow("unique constraint added under a name")
            << QStringList()
            << QStringList{"show TFrmIndexes", "pick LstTableNames orders", "choose CmbActions Set Unique Index",
                           "pick LstFldNames Note", "type TxtIndexName uq note", "click CmdCommit"}
            << 1;
        QTest::newRow("primary key dropped")
            << keyed
            << QStringList{"show TFrmIndexes", "pick LstTableNames orders", "choose CmbActions Set Primary Key",
                           "click CmdCommit"}
            << 1;
        QTest::newRow("NOT NULL dropped")
            << QStringList()
            << QStringList{"show TFrmIndexes", "pick LstTableNames orders", "choose CmbActions Set Nullable",
                           "pick LstFldNames Key", "click CmdCommit"}
            << 1;
        QTest::newRow("NOT NULL set")
            << QStringList()
            << QStringList{"show TFrmIndexes", "pick LstTableNames orders", "choose CmbActions Set Nullable",
                           "pick LstFldNames Note", "click CmdCommit"}
            << 1;
        QTest::newRow("foreign key created")
            << QStringList()
            << QStringList{"show TFrmFK", "pick LstTblSrc orders", "pick LstFldSrc REF", "pick LstTblDest P",
                           "pick LstFldDest ID", "radio RGOnDelete 2", "type TxtFKName fk_ref", "click CmdCommit"}
            << 1;
        QTest::newRow("foreign key removed")
            << referring << QStringList{"show TFrmFK", "pick LstTblSrc orders", "row LstExistingKeys 0", "click CmdCommit"}
            << 1;
        // One click is expected to write two journal entries.
        QTest::newRow("user added")
            << QStringList()
            << QStringList{"show TFrmAddRemUsers", "type TxtUserName %U%", "keys TxtPassword1 Pa55 word",
                           "keys TxtPassword2 Pa55 word", "type TxtFN Ann", "click CmdAddRemUN"}
            << 2;
        QTest::newRow("user altered")
            << QStringList{"CREATE USER %U% PASSWORD 'x' FIRSTNAME 'Ann' LASTNAME 'O''Brien'"} + listed
            << QStringList{"show TFrmAddRemUsers", "pick LstUsers %U%", "keys TxtPassword1 Pa55 word",
                           "keys TxtPassword2 Pa55 word", "type TxtFN Bea", "click CmdAlterUser"}
            << 1;
        // The user named in lower case holds grants on both tables that differ only in case, and a
        // role membership. The setup uses the quoted form %u%, while the pick uses %l%, the name
        // as the list shows it.
        QTest::newRow("user removed with its grants")
            << QStringList{"CREATE USER %u% PASSWORD 'x' LASTNAME 'Lee'", "GRANT SELECT ON \"orders\" TO %u%",
                           "GRANT UPDATE(\"Note\") ON ORDERS TO %u%", "GRANT CLERK TO %u%"}
            << QStringList{"show TFrmAddRemUsers", "pick LstUsers %l%", "click CmdAddRemUN"} << 2;
        QTest::newRow("role added")
            << QStringList() << QStringList{"show TFrmAddRemRoles", "type TxtRoleName sales team", "click CmdAddRemRole"}
            << 1;
        QTest::newRow("role removed with its grants and members")
            << listed + granted << QStringList{"show TFrmAddRemRoles", "pick LstRoles low role", "click CmdAddRemRole"} << 1;
        // Two roles picked at once journal one entry each.
        QTest::newRow("two roles removed together")
            << listed + granted
            << QStringList{"show TFrmAddRemRoles", "pick LstRoles low role", "pick LstRoles CLERK", "click CmdAddRemRole"}
            << 2;
        QTest::newRow("role granted to a user")
            << listed
            << QStringList{"show TFrmUserInRoles", "pick LstUser %U%", "pick LstRoles low role", "click CmdUserInRole"}
            << 1;
        QTest::newRow("role revoked from a user")
            << listed + granted
            << QStringList{"show TFrmUserInRoles", "radio RGRemAddMode 1", "pick LstUser %U%", "pick LstRoles low role",
                           "click CmdUserInRole"}
            << 1;
        QTest::newRow("privileges granted to a role")
            << QStringList()
            << QStringList{"show TFrmPermissions", "radio RGModeUR 1", "pick LstTables orders",
                           "pick LstAvailPermissions SELECT", "pick LstAvailPermissions UPDATE", "pick LstUsers low role",
                           "click CmdCommit"}
            << 1;
        // "orders" and ORDERS are different tables, so revoking from both writes one entry per
        // table. The grant option on "orders" must come back with the undo.
        QTest::newRow("privileges revoked on two tables")
            << QStringList{"GRANT ALL ON \"orders\" TO CLERK WITH GRANT OPTION", "GRANT SELECT ON ORDERS TO CLERK"}
            << QStringList{"show TFrmPermissions", "radio RGModeGR 1", "radio RGModeUR 1", "pick LstTables orders",
                           "pick LstTables ORDERS", "pick LstAvailPermissions ALL", "pick LstUsers CLERK", "click CmdCommit"}
            << 2;
    }
    void screenChangeTakenBack()
    {
        QFETCH(QStringList, setup);
        QFETCH(QStringList, steps);
        QFETCH(int, statements);
        Journaled s(TestDatabase::server(Base));
        ServerUsers accounts(*s.db);
        // The users are fresh for each row and their names go into the catalogue snapshot, so
        // changes to their accounts, grants and memberships count as changes.
        const Users users{accounts.fresh(), accounts.fresh(true)};
        s.db->exec(users.fill(setup));
        const QStringList names{users.upper, users.lower};
        const QStringList before = catalogueState(*s.db, names);

        for (const QString &line : users.fill(steps))
            s.step(line);
        // Taken after the steps, so it names the screen shown last, which is the one that
        // committed.
        const QString screen = s.current->objectName();
        QCOMPARE(s.context.sink.errors, QStringList());
        // QStringList(statements, screen) repeats the screen name statements times; for example, 2
        // gives {name, name}.
        QCOMPARE(s.screensJournaled(), QStringList(statements, screen));
        // Without this check, a screen that did nothing would pass the restore check trivially.
        QVERIFY2(catalogueState(*s.db, names) != before, "the screen changed nothing");
        // The password typed on the user screens must not appear anywhere in the raw journal file.
        QVERIFY(!testfiles::readAll(s.journal.file().path()).contains("Pa55"));

        s.undoChangesOf(screen);
        // No messages are expected, since each change in these rows can be taken back in full;
        // compare sizeChangeCannotBeTakenBack, which expects one.
        QCOMPARE(s.context.sink.messages, QStringList());
        QCOMPARE(s.context.sink.errors, QStringList());
        QCOMPARE(catalogueState(*s.db, names), before);
    }

    // A wider column cannot be narrowed again: its undo says so, and Run Undo
    // runs nothing for it.
    void sizeChangeCannotBeTakenBack()
    {
        Journaled s(TestDatabase::server(Base));
        // Set Precision takes the new length from TxtIndexName; here Note goes from VARCHAR(20) to
        // 30.
        for (const char *line : {"show TFrmIndexes", "pick LstTableNames orders", "choose CmbActions Set Precision",
                                    "pick LstFldNames Note", "type TxtIndexName 30", "click CmdCommit"})
            s.step(line);
        // The undo stored is the note, not a statement, and carries the old type so the reader
        // knows what was lost.
        QCOMPARE(s.journal.file().read().last().undo, undo::NotShrinkable + " (Note was VARCHAR(20))");
        const QStringList widened = catalogueState(*s.db);
        s.undoChangesOf("TFrmIndexes");
        // Run Undo reports exactly one message for the note and leaves the widened column as it
        // is.
        QCOMPARE(s.context.sink.messages.size(), 1);
        QCOMPARE(catalogueState(*s.db), widened);
    }

    // Columns built on domains, with defaults and collations of their own:
    // a table dropped comes back with them, a key dropped leaves them alone.
    void domainColumnsTakenBack_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("table dropped") << QStringList{"show TFrmTables", "pick LstTableNames Stock", "click CmdRemoveTable"};
        QTest::newRow("primary key dropped")
            << QStringList{"show TFrmIndexes", "pick LstTableNames Stock", "choose CmbActions Set Primary Key",
                           "click CmdCommit"};
        QTest::newRow("NOT NULL set on a domain column")
            << QStringList{"show TFrmIndexes", "pick LstTableNames Stock", "choose CmbActions Set Nullable",
                           "pick LstFldNames LABEL", "click CmdCommit"};
    }
    // Snapshots are taken without user names here, since Domains has no users or grants to watch.
    void domainColumnsTakenBack()
    {
        QFETCH(QStringList, steps);
        Journaled s(TestDatabase::server(Domains));
        const QStringList before = catalogueState(*s.db);
        for (const QString &line : steps)
            s.step(line);
        QCOMPARE(s.context.sink.errors, QStringList());
        QVERIFY2(catalogueState(*s.db) != before, "the screen changed nothing");
        s.undoChangesOf(s.current->objectName());
        QCOMPARE(s.context.sink.errors, QStringList());
        QCOMPARE(catalogueState(*s.db), before);
    }

    // Names that stand in a statement only between double quotes: the undo
    // of a table, a foreign key, an index dropped and a grant revoked brings
    // back the named object, not its twin.
    void hostileNamesTakenBack_data()
    {
        hostile::addRows();
    }
    void hostileNamesTakenBack()
    {
        QFETCH(QString, table);
        QFETCH(QString, twin);
        // The quoted form of the table name, used both as the table and, in the index below, as an
        // index of the same name.
        const QString name = sqlIdentifier(table);
        QStringList setup = hostile::schema(table, twin);
        setup << "CREATE ROLE CLERK"
              << "CREATE UNIQUE DESCENDING INDEX " + name + " ON " + name + " (\"Ref\", \"Key\")"
              << "GRANT SELECT, UPDATE(\"Note\") ON " + name + " TO ROLE CLERK WITH GRANT OPTION";
        // The four changes: remove the first foreign key, drop the index, revoke ALL from CLERK,
        // and drop the table. "index" marks a step that can't be a fixed line, because its row is
        // found by text at run time.
        const QList<QStringList> changes = {
            {"show TFrmFK", "pick LstTblSrc " + table, "row LstExistingKeys 0", "click CmdCommit"},
            {"show TFrmIndexes", "pick LstTableNames " + table, "choose CmbActions Set Unique Index", "index",
             "click CmdCommit"},
            {"show TFrmPermissions", "radio RGModeGR 1", "radio RGModeUR 1", "pick LstTables " + table,
             "pick LstAvailPermissions ALL", "pick LstUsers CLERK", "click CmdCommit"},
            {"show TFrmTables", "pick LstTableNames " + table, "click CmdRemoveTable"},
        };
        // Each change is taken back before the next, so one database serves all.
        Journaled s(TestDatabase::server(setup));
        // Taken once, since each change is taken back before the next one, and each undo must
        // return exactly to this state.
        const QStringList before = catalogueState(*s.db);
        for (const QStringList &steps : changes) {
            for (const QString &line : steps) {
                if (line != "index") {
                    s.step(line);
                    continue;
                }
                // The row of the index in the list of the table's keys.
                auto *info = ui::find<QListWidget>(s.current, "LstTblInfo");
                // The table name padded with spaces must match exactly one row, so the row of the
                // twin is never the one clicked.
                const auto rows = info->findItems(" " + table + " ", Qt::MatchContains);
                QCOMPARE(rows.size(), 1);
                ui::clickItem(info, info->row(rows.first()));
            }
            QCOMPARE(s.context.sink.errors, QStringList());
            QVERIFY2(catalogueState(*s.db) != before, qPrintable(steps.first() + " changed nothing"));
            // Runs the undo of every entry the screen wrote so far; earlier entries belong to
            // other screens, since each change below uses a different screen.
            s.undoChangesOf(s.current->objectName());
            QCOMPARE(s.context.sink.errors, QStringList());
            QCOMPARE(catalogueState(*s.db), before);
        }
    }

    void refusedChangeNotJournaled()
    {
        Journaled s(TestDatabase::server(Base));
        // Base gives ORDERS no primary or unique key, so the foreign key to ORDERS."Key" has
        // nothing to reference and the server refuses it.
        for (const char *line : {"show TFrmFK", "pick LstTblSrc orders", "pick LstFldSrc REF", "pick LstTblDest ORDERS",
                                    "pick LstFldDest Key", "type TxtFKName fk_nowhere", "click CmdCommit"})
            s.step(line);
        // A refused commit reports one error and writes no journal entry.
        QCOMPARE(s.context.sink.errors.size(), 1);
        QCOMPARE(s.journal.file().read().size(), 0);
    }
};

QTEST_MAIN(TestJournaledScreens)
#include "tst_journaledscreens.moc"
