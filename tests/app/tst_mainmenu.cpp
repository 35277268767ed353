// The program's screens and its main menu, driven offscreen.
#include "app/ui/Screens.h"
#include "app/ui/TFrmMain.h"
#include "kit/ui/Screen.h"
#include "tests/support/Scripted.h"
#include "tests/support/UiDriver.h"
#include "tests/support/WorkingFolder.h"

#include <QCheckBox>
#include <QToolButton>
#include <QtTest>

class MainMenuTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WorkingFolder> m_work;

private slots:
    // Showing the main menu runs its start-up checks: each test has a working
    // folder of its own.
    void init()
    {
        m_work = std::make_unique<WorkingFolder>();
        m_work->setUpForStart();
    }
    // Resetting the pointer destroys the test's working folder before the next test builds its
    // own.
    void cleanup() { m_work.reset(); }

    void screensAreCreatedOnceInTheirOrder()
    {
        TestContext context;
        // Screens makes every screen in its constructor. Each one must be hidden until asked for,
        // and the list is compared in order, so a screen made twice, missed or reordered fails.
        Screens screens(context);
        const QStringList expected = {
            "TFrmMain", "TFrmOpen", "TFrmCreateDB", "TFrmisqlLocation", "TFrmAbout", "TFrmAddRemUsers",
            "TFrmSysDBAPW", "TFrmTables", "TFrmAddRemRoles", "TFrmUserInRoles", "TFrmRolesForUser",
            "TFrmShowTbls", "TFrmPermissions", "TFrmUserPerm", "TFrmTblPerm", "TFrmIndexes", "TFrmFK",
            "TFrmTbl4Role", "TFrmSQL", "TFrmUpdMsg", "TFrmJournal", "TFrmEffectivePerm", "TFrmStrayGrants"};
        QStringList names;
        for (const auto &screen : screens.all()) {
            names << screen->objectName();
            QVERIFY(!screen->isVisible());
        }
        QCOMPARE(names, expected);
        QCOMPARE(screens.main().windowTitle(), QString("Main Menu"));
    }

    void eachButtonOpensItsScreen_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("modal");
        // Captions and window titles differ in several rows, and both are compared verbatim. Only
        // the indexes and users screens open without being modal.
        QTest::newRow("open") << "CmdOpenConn" << "Open Connection" << "TFrmOpen" << "Open Connection" << true;
        QTest::newRow("indexes") << "CmdAddRemoveIndexes" << "Create/Remove Indexes" << "TFrmIndexes"
                                 << "Create/Remove Indexes" << false;
        QTest::newRow("foreign keys") << "CmdCreateRemoveFK" << "Create/Remove Foriegn Keys" << "TFrmFK"
                                      << "Create or Remove Foriegn Keys" << true;
        QTest::newRow("users") << "CmdAddRemoveUsers" << "Add/Remove Users" << "TFrmAddRemUsers"
                               << "Add/Remove Users" << false;
        QTest::newRow("roles") << "CmdAddRemoveRoles" << "Add/Remove Roles" << "TFrmAddRemRoles"
                               << "Add/Remove Roles" << true;
        QTest::newRow("role members") << "CmdAddRemoveFromRoles" << "Add/Remove Users To/From Roles"
                                      << "TFrmUserInRoles" << "Add/Remove Users To/From Roles" << true;
        QTest::newRow("grants") << "CmdGrantRevoke" << "Grant/Revoke On Tables" << "TFrmPermissions"
                                << "Grant/Revoke Permissions on Tables to/from Users or Roles" << true;
        QTest::newRow("tables") << "CmdCreateTable" << "Create/Delete Table" << "TFrmTables"
                                << "Create or Delete Tables" << true;
        QTest::newRow("create database") << "CmdCreateDB" << "Create Firebird Database" << "TFrmCreateDB"
                                         << "Create Firebird Database" << true;
        QTest::newRow("session password") << "CmdSetSessionPW" << "Set SYSDBA Password for This Session"
                                          << "TFrmSysDBAPW" << "Set Administration Password for This Session" << true;
        QTest::newRow("objects") << "CmdShowTables" << "Show DB Objects" << "TFrmShowTbls"
                                 << "Showing DB Objects" << true;
        QTest::newRow("sql") << "CmdExeSQL" << "Execute SQL Statement" << "TFrmSQL" << "Execute SQL statement" << true;
        QTest::newRow("about") << "CmdAbout" << "About" << "TFrmAbout" << "About" << true;
        QTest::newRow("journal") << "CmdJournal" << "Journal" << "TFrmJournal" << "Journal of Changes" << true;
    }
    void eachButtonOpensItsScreen()
    {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(QString, screen);
        QFETCH(QString, title);
        QFETCH(bool, modal);
        TestContext context;
        Screens screens(context);
        screens.main().show();
        auto *control = ui::find<QAbstractButton>(&screens.main(), button);
        QCOMPARE(control->text(), caption);
        ui::click(control);
        // shows.shown records each screen show request with its name and modal flag. A click must
        // produce exactly one record.
        QCOMPARE(int(context.shows.shown.size()), 1);
        QCOMPARE(context.shows.shown[0].name, screen);
        QCOMPARE(context.shows.shown[0].modal, modal);
        // ui::screen looks up, by name, the instance the context holds, which must now be visible
        // with the row's title.
        Screen *shown = &ui::screen(context, screen);
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->windowTitle(), title);
    }

    void indexesTwiceLeavesOneScreenOpen()
    {
        TestContext context;
        Screens screens(context);
        screens.main().show();
        auto *button = ui::find<QAbstractButton>(&screens.main(), "CmdAddRemoveIndexes");
        ui::click(button);
        ui::click(button);
        // Pressing the button twice must leave one visible indexes screen: a second press does not
        // make a second instance.
        int visible = 0;
        for (const auto &screen : screens.all())
            visible += screen->objectName() == "TFrmIndexes" && screen->isVisible();
        QCOMPARE(visible, 1);
        // The main menu stays usable beside it.
        ui::click(ui::find<QAbstractButton>(&screens.main(), "CmdCreateTable"));
        QCOMPARE(context.shows.shown.back().name, QString("TFrmTables"));
    }

    void exitClosesTheMainMenu()
    {
        TestContext context;
        Screens screens(context);
        screens.main().show();
        // finished must be emitted exactly once: Exit ends the dialog through QDialog's finish and
        // hides it.
        QSignalSpy finished(&screens.main(), &QDialog::finished);
        ui::click(ui::find<QAbstractButton>(&screens.main(), "CmdExit"));
        QVERIFY(!screens.main().isVisible());
        QCOMPARE(finished.count(), 1);
    }

    void escapeDoesNotCloseTheMainMenu()
    {
        TestContext context;
        Screens screens(context);
        screens.main().show();
        // A QDialog normally closes on Escape; the main menu must stay visible.
        QTest::keyClick(&screens.main(), Qt::Key_Escape);
        QVERIFY(screens.main().isVisible());
    }

    void updatesCheckBoxStartsChecked()
    {
        TestContext context;
        Screens screens(context);
        // Right after construction, before show runs the start-up checks that read the stored
        // preference, the box is checked.
        auto *check = ui::find<QCheckBox>(&screens.main(), "ChkUpdates");
        QCOMPARE(check->text(), QString("Check for Updates on Start"));
        QVERIFY(check->isChecked());
    }
};

QTEST_MAIN(MainMenuTest)
#include "tst_mainmenu.moc"
