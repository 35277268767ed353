#include "kit/ui/Screen.h"
#include "app/ui/Screens.h"
#include "journal/ChangeJournal.h"
#include "tests/support/OwnServer.h"
#include "tests/support/Scripted.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiDriver.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

// The server gone between the picks and the commit of several statements:
// the screen tells the failure, the journal holds nothing, and once the
// server is back the same click commits all of it, on a connection reopened
// with its own parameters, and journals it. The test runs a server of its
// own, since it stops it.
class JournalServerLossTest : public QObject {
    Q_OBJECT

    OwnServer m_server;

    bool server(const QString &command) { return m_server.run(command); }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }

    void commitAfterTheServerWentAway_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("stopped") << false;
        QTest::newRow("killed") << true;
    }
    void commitAfterTheServerWentAway()
    {
        QFETCH(bool, killed);
        auto db = TestDatabase::server({"CREATE ROLE R1", "CREATE ROLE \"low role\""});
        QVERIFY(db->isValid());
        QTemporaryDir dir;
        ChangeJournal journal(dir.filePath("journal.sql"));
        TestContext context;
        context.journal = &journal;
        Screens screens(context);
        db->configure(context.session.makeConnection());
        context.session.connection().Open();
        Screen &roles = ui::screen(context, "TFrmAddRemRoles");
        context.shows.showModal(roles);
        auto *list = ui::find<QListWidget>(&roles, "LstRoles");
        ui::clickItem(list, "R1");
        ui::clickItem(list, "low role");

        if (killed) {
            QFile pid(m_server.filePath("pid"));
            QVERIFY(pid.open(QIODevice::ReadOnly));
            QCOMPARE(QProcess::execute("kill", {"-9", QString::fromLatin1(pid.readAll().trimmed())}), 0);
        } else {
            QVERIFY(server("stop"));
        }
        ui::click(ui::find<QAbstractButton>(&roles, "CmdAddRemRole"));
        QCOMPARE(context.sink.errors.size(), 1);
        QCOMPARE(journal.file().read().size(), 0);

        QVERIFY(server("restart"));
        QCOMPARE(db->column("SELECT RDB$ROLE_NAME FROM RDB$ROLES WHERE RDB$SYSTEM_FLAG = 0").size(), 2);
        context.sink.errors.clear();
        ui::click(ui::find<QAbstractButton>(&roles, "CmdAddRemRole"));
        QCOMPARE(context.sink.errors, QStringList());
        QCOMPARE(journal.file().read().size(), 2);
        QCOMPARE(db->column("SELECT RDB$ROLE_NAME FROM RDB$ROLES WHERE RDB$SYSTEM_FLAG = 0"), QStringList());
        context.session.connection().Close();
    }
};

QTEST_MAIN(JournalServerLossTest)
#include "tst_journalserverloss.moc"
