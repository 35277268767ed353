/*
 * Checks that each listed screen's first action still works after the test's own server restarts
 * under an open connection. Each data row names a screen, the list box that screen fills when
 * shown, and a name that list must hold. The SQL console row leaves the list empty and instead
 * runs a catalogue query, reading its answer from the result grid. The order inside the test
 * matters: the connection is opened before the restart, so the screen's first use meets an
 * attachment the server has already dropped.
 */
#include "kit/ui/Screen.h"
#include "app/ui/Screens.h"
#include "browse/ui/TFrmSQL.h"
#include "browse/ui/TResultGrid.h"
#include "kit/ui/TListBox.h"
#include "kit/ui/TMemo.h"
#include "tests/support/OwnServer.h"
#include "tests/support/Scripted.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiDriver.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// A server restarted under an open connection: the first action of every
// connected screen works at once, on a new attachment made with the
// connection's own parameters, without going back to Open Connection.
// The test runs a server of its own, since it restarts it.
class ServerRestartTest : public QObject {
    Q_OBJECT

    OwnServer m_server;

    // Passes a control command to the server this test owns and reports whether it succeeded; the
    // test uses it with "restart".
    bool server(const QString &command) { return m_server.run(command); }

private slots:
    // Without a running server no row can pass, so a failed start stops the whole test case here.
    void initTestCase() { QVERIFY(m_server.start()); }

    void firstActionAfterARestartWorks_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("expected");
        QTest::newRow("index and key editor") << "TFrmIndexes" << "LstTableNames" << "T";
        QTest::newRow("table designer") << "TFrmTables" << "LstTableNames" << "T";
        QTest::newRow("foreign keys") << "TFrmFK" << "LstTblSrc" << "T";
        QTest::newRow("users") << "TFrmAddRemUsers" << "LstUsers" << "U1";
        QTest::newRow("roles") << "TFrmAddRemRoles" << "LstRoles" << "R1";
        QTest::newRow("role membership") << "TFrmUserInRoles" << "LstRoles" << "R1";
        QTest::newRow("table permissions") << "TFrmPermissions" << "LstTables" << "T";
        QTest::newRow("object browser") << "TFrmShowTbls" << "LstTbls" << "T";
        // An empty list name sends the test body down the SQL console path instead of reading a
        // list box.
        QTest::newRow("SQL console") << "TFrmSQL" << "" << "T";
    }
    void firstActionAfterARestartWorks()
    {
        QFETCH(QString, screen);
        QFETCH(QString, list);
        QFETCH(QString, expected);
        auto db = TestDatabase::server({"CREATE TABLE T (A INTEGER)", "CREATE ROLE R1", "GRANT SELECT ON T TO U1"});
        QVERIFY(db->isValid());
        TestContext context;
        Screens screens(context);
        TSQLConnection &connection = context.session.makeConnection();
        db->configure(connection);
        connection.Open();

        // The restart comes after Open on purpose, so the connection the screen inherits no longer
        // has a live attachment on the server.
        QVERIFY(server("restart"));

        Screen *shown = &ui::screen(context, screen);
        QVERIFY(shown);
        shown->show();
        QStringList found;
        if (list.isEmpty()) {
            auto *memo = ui::find<TMemo>(shown, "MmoSQL");
            memo->setPlainText("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'T'");
            ui::click(ui::find<QPushButton>(shown, "CmdExecute"));
            // The result grid is filled by finishLoad, so it is called before any cell is read.
            static_cast<TFrmSQL *>(shown)->finishLoad();
            // RDB$RELATION_NAME is a fixed-length CHAR column, so the name comes back padded with
            // blanks and is trimmed before the comparison.
            found << ui::find<TResultGrid>(shown, "JvDBGResults")->Cells(0, 1).trimmed();
        } else {
            auto *box = ui::find<TListBox>(shown, list);
            for (int i = 0; i < box->count(); ++i)
                found << box->item(i)->text();
        }
        shown->hide();
        // An empty error list and an empty message list mean the screen recovered from the restart
        // without showing the user anything.
        QCOMPARE(context.sink.errors, QStringList());
        QCOMPARE(context.sink.messages, QStringList());
        // On failure, the names that were actually found are printed, which shows whether the list
        // was empty or simply different.
        QVERIFY2(found.contains(expected), qPrintable(found.join(", ")));
        // The connection must still report itself connected after the screen's action, so the
        // recovery leaves it open rather than closed.
        QVERIFY(connection.Connected());
        connection.Close();
    }
};

QTEST_MAIN(ServerRestartTest)
#include "tst_serverrestart.moc"
