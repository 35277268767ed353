/*
 * Drives the journal screen against a live test server through JournalScreen, which wires a test
 * context to a journal in a temporary folder, opens the session's connection and commits changes
 * with the journal calls in the order a screen makes them. Tests then show the screen, click list
 * rows, read the undo memo and press buttons, checking newest-first order, the database filter,
 * copying, and that Run Undo refuses changes made on another database or without a derived undo.
 */
#include "app/ui/Screens.h"
#include "kit/ui/TComboBox.h"
#include "kit/ui/TListBox.h"
#include "kit/ui/TMemo.h"
#include "journal/ChangeJournal.h"
#include "journal/ui/TFrmJournal.h"
#include "session/TSQLConnection.h"
#include "tests/support/CatalogueState.h"
#include "tests/support/Scripted.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiDriver.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Members are built in declaration order: the journal needs dir, Screens needs context, and the
// screen lookup needs Screens already made.
struct JournalScreen {
    std::unique_ptr<TestDatabase> db;
    QTemporaryDir dir;
    ChangeJournal journal{dir.filePath("journal.sql")};
    TestContext context;
    Screens screens{context};
    TFrmJournal &screen = ui::screen<TFrmJournal>(context);

    // The context gets the member journal and an open connection before any commit or show.
    explicit JournalScreen(std::unique_ptr<TestDatabase> database) : db(std::move(database))
    {
        context.journal = &journal;
        db->configure(context.session.makeConnection());
        context.session.connection().Open();
    }
    // A change committed on the session's connection, as a screen commits it.
    void commit(const QString &statement, ChangeJournal::Undo undo = ChangeJournal::Undo::Derived)
    {
        TSQLConnection &connection = context.session.connection();
        // prepare comes before the statement runs, ran after it, committed last; only then is the
        // entry in the journal file.
        ChangeJournal::Change change = journal.prepare(connection, "TFrmTest", statement, undo);
        connection.ExecuteDirect(statement);
        journal.ran(connection, change);
        journal.committed(change);
    }
    void show()
    {
        screen.hide();
        context.shows.showModal(screen);
    }
    TListBox *entries() { return ui::find<TListBox>(&screen, "LstEntries"); }
    TComboBox *databases() { return ui::find<TComboBox>(&screen, "CmbDatabase"); }
    QString undo() { return ui::find<TMemo>(&screen, "MmoUndo")->toPlainText(); }
    QPushButton *runUndo() { return ui::find<QPushButton>(&screen, "CmdRunUndo"); }
    QStringList rows() { return entries()->Items(); }
};

// The end of each row: the statement's first line.
QStringList statementsOf(const QStringList &rows)
{
    // A row's fields are separated by two spaces; section from field 3 to the end keeps the
    // statement, so "a  b  c  GRANT ..." gives "GRANT ...".
    QStringList statements;
    for (const QString &row : rows)
        statements << row.section("  ", 3);
    return statements;
}

}

// The journal screen: changes listed newest first for one database or all,
// the undo of the changes picked shown newest change first, and Run Undo
// taking exactly those back in one transaction.
class TestFrmJournal : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (!TestDatabase::serverAvailable())
            QSKIP("no test server (scripts/fbserver.sh)");
    }

    void pickedChangesTakenBackNewestFirst()
    {
        JournalScreen s(TestDatabase::server({"CREATE TABLE T (ID INTEGER NOT NULL, \"Note\" VARCHAR(10))"}));
        s.commit("ALTER TABLE T ADD PRIMARY KEY (ID)");
        // The snapshot after the first change is the state Run Undo must return to, since the
        // first change is never picked.
        const QStringList keyed = catalogueState(*s.db);
        s.commit("CREATE ROLE \"low role\"");
        s.commit("GRANT SELECT ON T TO \"low role\"");
        s.show();
        QCOMPARE(statementsOf(s.rows()), (QStringList{"GRANT SELECT ON T TO \"low role\"", "CREATE ROLE \"low role\"",
                                                       "ALTER TABLE T ADD PRIMARY KEY (ID)"}));
        // With no row picked, Run Undo is disabled.
        QVERIFY(!s.runUndo()->isEnabled());

        // The role and its grant, picked oldest first: the grant is taken back first.
        ui::clickItem(s.entries(), 1);
        ui::clickItem(s.entries(), 0);
        const QString shown = s.undo();
        QVERIFY2(shown.indexOf("REVOKE SELECT ON T FROM ROLE \"low role\";") < shown.indexOf("DROP ROLE \"low role\";"),
                 qPrintable(shown));
        QVERIFY(!shown.contains("DROP CONSTRAINT"));
        ui::click(ui::find<QPushButton>(&s.screen, "CmdCopyUndo"));
        // The clipboard holds CRLF line ends; they are made LF before comparing with the memo.
        QCOMPARE(s.context.clip.text().replace("\r\n", "\n"), shown);

        ui::click(s.runUndo());
        QCOMPARE(s.context.sink.errors, QStringList());
        QCOMPARE(catalogueState(*s.db), keyed);

        // The undo run is journaled, with its own undo, at the top of the list.
        QCOMPARE(statementsOf(s.rows()).mid(0, 2),
                 (QStringList{"DROP ROLE \"low role\"", "REVOKE SELECT ON T FROM ROLE \"low role\""}));
        QVERIFY(s.rows().at(0).contains("  TFrmJournal  "));
    }

    void changesOfOneDatabaseOrAll()
    {
        JournalScreen s(TestDatabase::server());
        JournalEntry elsewhere;
        elsewhere.time = QDateTime::currentDateTime().addDays(-1);
        elsewhere.database = "otherhost:/data/other.fdb";
        elsewhere.user = "SYSDBA";
        elsewhere.screen = "TFrmAddRemRoles";
        elsewhere.statement = "CREATE ROLE R";
        elsewhere.undo = "DROP ROLE R;";
        // An entry from a day earlier on another database, appended straight to the journal file.
        s.journal.file().append(elsewhere);
        s.commit("CREATE ROLE MINE");
        s.show();

        const QString here = s.context.session.connection().serverAddress();
        // The picker starts on the connection's own server address, so only the entry made here is
        // listed.
        QCOMPARE(s.databases()->currentText(), here);
        QCOMPARE(statementsOf(s.rows()), QStringList{"CREATE ROLE MINE"});
        ui::pick(s.databases(), "All databases");
        QCOMPARE(s.rows().size(), 2);
        // The other database's entry is older, so it is second, with its database in brackets at
        // the end of the row.
        QVERIFY(s.rows().at(1).endsWith("[otherhost:/data/other.fdb]"));

        // Taken back only on the database it was made on.
        ui::clickItem(s.entries(), 1);
        ui::click(s.runUndo());
        QCOMPARE(s.context.sink.messages.size(), 1);
        // The run is refused with one message naming the other database, and nothing is added to
        // the journal.
        QVERIFY(s.context.sink.messages.first().startsWith("These changes were made on otherhost:/data/other.fdb;"));
        QCOMPARE(s.journal.file().read().size(), 2);
    }

    // A change whose undo is not known is not half taken back with others.
    void changeWithoutUndoRefused()
    {
        JournalScreen s(TestDatabase::server());
        s.commit("CREATE ROLE KEPT");
        // The second change is journaled as if its undo could not be derived, although the
        // statement is as plain as the first.
        s.commit("CREATE ROLE TYPED", ChangeJournal::Undo::NotDerived);
        s.show();
        ui::clickItem(s.entries(), 0);
        ui::clickItem(s.entries(), 1);
        QVERIFY(s.undo().contains("-- not derived"));
        QVERIFY(ui::find<QLabel>(&s.screen, "LblInfo")->text().startsWith("1 of the changes picked cannot be taken back"));
        ui::click(s.runUndo());
        QCOMPARE(s.context.sink.messages.size(), 1);
        // Both roles remain: the refusal also keeps KEPT, whose undo was known, from being taken
        // back alone.
        QVERIFY(s.context.sink.messages.first().startsWith("These changes cannot be taken back here"));
        QCOMPARE(s.db->unpaddedColumn("SELECT RDB$ROLE_NAME FROM RDB$ROLES WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1"),
                 (QStringList{"KEPT", "TYPED"}));
    }
};

QTEST_MAIN(TestFrmJournal)
#include "tst_frmjournal.moc"
