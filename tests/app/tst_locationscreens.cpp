// The tools' folder screen, the session password screen and the main menu's
// "Set Location of ISQL.EXE", driven by their controls.
#include "app/ui/Screens.h"
#include "app/ui/TFrmisqlLocation.h"
#include "app/ui/TFrmMain.h"
#include "app/ui/TFrmSysDBAPW.h"
#include "createdb/IsqlLocationFile.h"
#include "kit/ui/TEdit.h"
#include "tests/support/Scripted.h"
#include "tests/support/TestFiles.h"
#include "tests/support/UiDriver.h"
#include "tests/support/WorkingFolder.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using testfiles::readAll;
using testfiles::writeAll;

class LocationScreensTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WorkingFolder> m_work;

    // Clicks "Browse" once per answer of the file dialog ("" is a cancel).
    static void browse(TestContext &context, Screen &screen, const QStringList &answers)
    {
        // An empty answer plays the part of Cancel. Once the screen has closed after a pick, the
        // remaining answers set the dialog but press nothing.
        for (const QString &answer : answers) {
            context.dialogs.nextFile = answer;
            if (screen.isVisible())
                ui::click(ui::find<QPushButton>(&screen, "CmdDBBrowse"));
        }
    }

private slots:
    // Each test gets a fresh WorkingFolder, and cleanup destroys it again.
    void init() { m_work = std::make_unique<WorkingFolder>(); }
    void cleanup() { m_work.reset(); }

    void locationScreenShowsItsNote()
    {
        TestContext context;
        TFrmisqlLocation screen(context);
        screen.show();
        QCOMPARE(screen.windowTitle(), QString("FrmisqlLocation"));
        QCOMPARE(ui::find<QLabel>(&screen, "LblIsqlLocation")->text(), QString("Location for the ISQL.EXE file"));
        // The note text keeps its CRLF and the space that starts the second line, byte for byte.
        QCOMPARE(ui::find<QLabel>(&screen, "LblNote")->text(),
                 QString("NOTE: the ISQL.EXE file is normaly located in the\r\n"
                         " bin directory under the installation directory."));
        QCOMPARE(ui::find<QPushButton>(&screen, "CmdDBBrowse")->text(), QString("Browse"));
        QCOMPARE(ui::find<TEdit>(&screen, "TxtIsqlLocation")->text(), QString());
    }

    void browseSetsTheFolder_data()
    {
        QTest::addColumn<QStringList>("answers"); // the dialog's answers, one per click
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("open");
        // The folder is the picked file's directory with a trailing slash, whatever the file is
        // called; "/isql" gives "/". A cancel with no earlier pick empties IsqlFolder, even though
        // it held "/before/", and leaves the screen open.
        QTest::newRow("isql picked") << QStringList{"/usr/bin/isql-fb"} << "/usr/bin/" << false;
        QTest::newRow("first cancel") << QStringList{""} << "" << true;
        QTest::newRow("cancel, then a pick") << QStringList{"", "/opt/fb/bin/isql"} << "/opt/fb/bin/" << false;
        QTest::newRow("any file") << QStringList{"/home/me/notes.txt"} << "/home/me/" << false;
        QTest::newRow("file in the root") << QStringList{"/isql"} << "/" << false;
    }
    void browseSetsTheFolder()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, folder);
        QFETCH(bool, open);
        TestContext context;
        context.session.IsqlFolder = "/before/";
        TFrmisqlLocation screen(context);
        screen.show();
        browse(context, screen, answers);
        QCOMPARE(context.session.IsqlFolder, folder);
        // The screen closes only after a pick; a cancel leaves it showing.
        QCOMPARE(screen.isVisible(), open);
        QVERIFY(context.sink.messages.isEmpty() && context.sink.errors.isEmpty());
    }

    void cancelLaterKeepsTheEarlierChoice()
    {
        TestContext context;
        TFrmisqlLocation screen(context);
        screen.show();
        browse(context, screen, {"/usr/bin/isql-fb"});
        // IsqlFolder is cleared by hand here, so the later value can only come from the screen's
        // own earlier pick. That value is what a cancel puts back.
        context.session.IsqlFolder.clear();
        screen.show();
        browse(context, screen, {""});
        QCOMPARE(context.session.IsqlFolder, QString("/usr/bin/"));
        QVERIFY(!screen.isVisible());
    }

    void setPasswordStoresTheEdits()
    {
        TestContext context;
        TFrmSysDBAPW screen(context);
        screen.show();
        QCOMPARE(screen.windowTitle(), QString("Set Administration Password for This Session"));
        auto *user = ui::find<TEdit>(&screen, "TxtSYSDBA");
        auto *password = ui::find<TEdit>(&screen, "TxtPW");
        // The password edit is masked: its display text is one mask character per stored
        // character.
        QCOMPARE(password->displayText(), QString("*********"));
        ui::click(ui::find<QPushButton>(&screen, "CmdSetPW"));
        QCOMPARE(context.session.SysdbaUser, QString("SYSDBA"));
        QCOMPARE(context.session.SysdbaPassword, QString("plumbline"));
        QVERIFY(!screen.isVisible());

        // Typed, then closed with the close box: nothing stored, the typing kept.
        screen.show();
        // The values are typed and then the screen is rejected, as with the close box. The session
        // keeps the old password, but the edits still hold the typing when the screen is shown
        // again.
        ui::type(user, "ADMIN");
        ui::type(password, "it's");
        screen.reject();
        QCOMPARE(context.session.SysdbaPassword, QString("plumbline"));
        // Clearing the password proves that the second press of CmdSetPW stores the typed values,
        // not ones left over from the first press.
        context.session.SysdbaPassword.clear(); // as a new start does
        screen.show();
        QCOMPARE(user->text(), QString("ADMIN"));
        QCOMPARE(password->text(), QString("it's"));
        QCOMPARE(password->displayText(), QString("****"));
        ui::click(ui::find<QPushButton>(&screen, "CmdSetPW"));
        QCOMPARE(context.session.SysdbaUser, QString("ADMIN"));
        QCOMPARE(context.session.SysdbaPassword, QString("it's"));
    }

    void setLocationFromTheMainMenu_data()
    {
        QTest::addColumn<QString>("known");       // IsqlFolder before
        QTest::addColumn<QByteArray>("file");     // isqlLocation.txt before; "<none>": absent
        QTest::addColumn<QStringList>("answers"); // the dialog's answers
        QTest::addColumn<QByteArray>("after");    // the file afterwards
        QTest::addColumn<QStringList>("messages");
        // The message seen whenever the screen ends with no folder chosen and none known.
        const QStringList nothing{"Must select the ISQL.EXE file!!\r\nNothing has been changed."};
        // The rows cover several cases. A pick replaces the file with a single line even if it had
        // two lines. A close without a pick writes the folder already known. With no folder known,
        // a cancel leaves the file absent and a close leaves it untouched, and both show the
        // message.
        QTest::newRow("first choice written") << "" << QByteArray("<none>") << QStringList{"/usr/bin/isql-fb"}
                                              << QByteArray("/usr/bin/\r\n") << QStringList();
        QTest::newRow("two lines become one") << "/old/" << QByteArray("/old/\r\n/older/\r\n")
                                              << QStringList{"/opt/fb/bin/isql"} << QByteArray("/opt/fb/bin/\r\n")
                                              << QStringList();
        QTest::newRow("closed, folder known: written again")
            << "/usr/bin/" << QByteArray("/elsewhere/\r\n") << QStringList() << QByteArray("/usr/bin/\r\n")
            << QStringList();
        QTest::newRow("cancelled, none known") << "" << QByteArray("<none>") << QStringList{""}
                                               << QByteArray("<unreadable>") << nothing;
        QTest::newRow("closed, none known: file untouched")
            << "" << QByteArray("/kept/\r\n") << QStringList() << QByteArray("/kept/\r\n") << nothing;
    }
    void setLocationFromTheMainMenu()
    {
        QFETCH(QString, known);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, answers);
        QFETCH(QByteArray, after);
        QFETCH(QStringList, messages);
        // The main menu starts in a set-up folder with the update check off;
        // then the folder and the file are as the row says.
        m_work->setUpForStart();
        TestContext context;
        Screens screens(context);
        screens.main().show();
        QCOMPARE(context.session.IsqlFolder, QString("/usr/bin/"));
        if (file == "<none>")
            QVERIFY(QFile::remove(IsqlLocationFile::FileName));
        else
            writeAll(IsqlLocationFile::FileName, file);
        context.session.IsqlFolder = known;
        // The handler feeds the row's answers to Browse and then rejects the screen if it is still
        // open. With no answers, the screen is simply closed.
        context.shows.onModal = [&](Screen &screen) {
            browse(context, screen, answers);
            if (screen.isVisible())
                screen.reject(); // the close box
        };
        ui::click(ui::find<QAbstractButton>(&screens.main(), "CmdSetISQL"));
        // The button must open exactly one screen, the tools location screen, and it must be
        // modal.
        QCOMPARE(int(context.shows.shown.size()), 1);
        QCOMPARE(context.shows.shown[0].name, QString("TFrmisqlLocation"));
        QVERIFY(context.shows.shown[0].modal);
        QCOMPARE(readAll(IsqlLocationFile::FileName), after);
        QCOMPARE(context.sink.messages, messages);
        QVERIFY(context.sink.errors.isEmpty());
    }
};

QTEST_MAIN(LocationScreensTest)
#include "tst_locationscreens.moc"
