// The desktop launcher: a working folder of the user's own, made on the first
// start, and the program started in it. A stand-in program reports where and
// how it was started; the main menu then starts in the folder made.
#include "app/ui/Screens.h"
#include "app/ui/TFrmMain.h"
#include "tests/support/Scripted.h"
#include "tests/support/TestFiles.h"
#include "tests/support/UiDriver.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

// Returns the permission bits masked to 07777, so setuid, setgid and sticky bits are kept. For
// example, an owner-only folder gives 0700. A path stat cannot read gives -1, so a missing folder
// fails the comparison instead of aborting the test.
int modeOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

}

class LauncherTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the launcher script, found by QFINDTESTDATA relative to the test. It is checked for
    // emptiness in init before any launch.
    QString m_launcher;

    // HOME handed to the launcher. It lies inside the temporary folder, and init empties that
    // folder before each test, so every test starts with no folder made.
    QString home() const { return m_dir.filePath(QStringLiteral("home")); }
    // Files the program script writes into the report folder: its working folder and its
    // arguments.
    QString report(const QString &name) const { return m_dir.filePath(QStringLiteral("report/") + name); }

    // Runs the launcher; xdgDataHome null: unset.
    int launch(const QString &xdgDataHome, const QString &isql, const QStringList &arguments = {})
    {
        // The launcher gets the system environment with HOME replaced. XDG_DATA_HOME is always
        // removed and put back only for a non-null argument. A null QString thus means unset,
        // while "" is exported as an empty value, and two data rows rely on that difference.
        // KELVANE_PROGRAM and KELVANE_ISQL tell the launcher which program to start and which tool
        // path to look for.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home());
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        if (!xdgDataHome.isNull())
            env.insert(QStringLiteral("XDG_DATA_HOME"), xdgDataHome);
        env.insert(QStringLiteral("KELVANE_PROGRAM"), m_dir.filePath(QStringLiteral("program")));
        env.insert(QStringLiteral("KELVANE_ISQL"), isql);
        env.insert(QStringLiteral("REPORT"), m_dir.filePath(QStringLiteral("report")));
        QProcess process;
        process.setProcessEnvironment(env);
        // The script runs under /bin/sh with its path first, so the extra arguments reach it as
        // $1, $2 and so on.
        process.start(QStringLiteral("/bin/sh"), QStringList{m_launcher} + arguments);
        // Waits up to ten seconds. A timeout or a crash gives -1, so the callers' comparison with
        // 0 fails rather than passing on garbage.
        if (!process.waitForFinished(10000))
            return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

private slots:
    void init()
    {
        m_launcher = QFINDTESTDATA("../../packaging/kelvane-launcher");
        QVERIFY(!m_launcher.isEmpty());
        QVERIFY(m_dir.isValid());
        // The whole temporary folder is removed and the needed subfolders are made again with
        // mkpath. No earlier test's kelvane folder or report survives into the next test.
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(home()));
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("report"))));
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("tools"))));
        // The program script writes its working folder to report/folder and each argument on a
        // line of its own to report/arguments. It is readable and executable by the owner only.
        testfiles::writeAll(m_dir.filePath(QStringLiteral("program")),
                            "#!/bin/sh\npwd > \"$REPORT/folder\"\nprintf '%s\\n' \"$@\" > \"$REPORT/arguments\"\n");
        QFile::setPermissions(m_dir.filePath(QStringLiteral("program")), QFile::ReadOwner | QFile::ExeOwner);
        // An empty executable at tools/isql-fb. The rows that count the tools as installed point
        // KELVANE_ISQL at this file; the others point at a path that init never creates.
        testfiles::writeAll(m_dir.filePath(QStringLiteral("tools/isql-fb")), "#!/bin/sh\n");
        QFile::setPermissions(m_dir.filePath(QStringLiteral("tools/isql-fb")), QFile::ReadOwner | QFile::ExeOwner);
    }

    void firstStartMakesAPrivateFolderAndStartsThere_data()
    {
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("folder"); // below the test's folder
        // Unset, empty and relative values all fall back to HOME/.local/share/kelvane. Only an
        // absolute value is used, and '@' in it is replaced by the temporary folder when the test
        // runs.
        QTest::newRow("XDG_DATA_HOME unset") << QString() << "home/.local/share/kelvane";
        QTest::newRow("XDG_DATA_HOME empty") << "" << "home/.local/share/kelvane";
        QTest::newRow("XDG_DATA_HOME set") << "@/data" << "data/kelvane";
        QTest::newRow("relative XDG_DATA_HOME ignored") << "data" << "home/.local/share/kelvane";
    }
    void firstStartMakesAPrivateFolderAndStartsThere()
    {
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, folder);
        xdgDataHome.replace(QLatin1Char('@'), m_dir.path());
        // The argument "two words" holds a space. It must reach the program as one argument, one
        // report line, so the launcher has to keep the quoting.
        QCOMPARE(launch(xdgDataHome, m_dir.filePath(QStringLiteral("tools/isql-fb")), {"--one", "two words"}), 0);
        const QString made = m_dir.filePath(folder);
        // Both the made folder and its Settings subfolder must be owner-only, mode 0700.
        QCOMPARE(modeOf(made), 0700);
        QCOMPARE(modeOf(made + QStringLiteral("/Settings")), 0700);
        // pwd prints the folder in local file encoding followed by a newline. The expected value
        // is built the same way from the folder the row names.
        QCOMPARE(testfiles::readAll(report(QStringLiteral("folder"))), QFile::encodeName(made) + "\n");
        QCOMPARE(testfiles::readAll(report(QStringLiteral("arguments"))), QByteArray("--one\ntwo words\n"));
    }

    void firstStartNamesTheInstalledToolsFolder_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("tools installed") << true;
        QTest::newRow("no tools: the program asks") << false;
    }
    void firstStartNamesTheInstalledToolsFolder()
    {
        QFETCH(bool, installed);
        const QString isql = m_dir.filePath(installed ? QStringLiteral("tools/isql-fb") : QStringLiteral("none/isql-fb"));
        QCOMPARE(launch(QString(), isql), 0);
        // With the tools present, the launcher writes their folder with a trailing slash and a
        // CRLF line end. Without them, no file is written, and the program itself asks at its
        // first start.
        const QString file = home() + QStringLiteral("/.local/share/kelvane/isqlLocation.txt");
        QCOMPARE(QFile::exists(file), installed);
        if (installed)
            QCOMPARE(testfiles::readAll(file), QFile::encodeName(m_dir.filePath(QStringLiteral("tools"))) + "/\r\n");
    }

    void laterStartsLeaveTheFolderAsTheUserLeftIt()
    {
        const QString isql = m_dir.filePath(QStringLiteral("tools/isql-fb"));
        QCOMPARE(launch(QString(), isql), 0);
        const QString folder = home() + QStringLiteral("/.local/share/kelvane");
        // The user chose another folder, and opened the folder to the group.
        testfiles::writeAll(folder + QStringLiteral("/isqlLocation.txt"), "/opt/firebird/bin/\r\n");
        // After the second launch both the user's file and the 0750 mode are unchanged. The
        // launcher therefore neither rewrites the tools file nor tightens a folder that already
        // exists.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                  | QFile::ReadGroup | QFile::ExeGroup));
        QCOMPARE(launch(QString(), isql), 0);
        QCOMPARE(testfiles::readAll(folder + QStringLiteral("/isqlLocation.txt")), QByteArray("/opt/firebird/bin/\r\n"));
        QCOMPARE(modeOf(folder), 0750);

        // A folder without its tools file is not given one again; a lost Settings folder is made again.
        QVERIFY(QFile::remove(folder + QStringLiteral("/isqlLocation.txt")));
        QVERIFY(QDir(folder + QStringLiteral("/Settings")).removeRecursively());
        // A third launch after the file and Settings are removed checks two rules. An existing
        // folder without a tools file stays without one, while Settings is made again as 0700.
        QCOMPARE(launch(QString(), isql), 0);
        QVERIFY(!QFile::exists(folder + QStringLiteral("/isqlLocation.txt")));
        QCOMPARE(modeOf(folder + QStringLiteral("/Settings")), 0700);
    }

    // Checking for updates is the user's choice: neither the first start nor
    // the second reaches for the update document or reports anything.
    void startsNeitherFetchNorComplain_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("tools installed") << true;
        QTest::newRow("no tools: the first start asks for their folder") << false;
    }
    void startsNeitherFetchNorComplain()
    {
        QFETCH(bool, installed);
        const QString isql = m_dir.filePath(installed ? QStringLiteral("tools/isql-fb") : QStringLiteral("none/isql-fb"));
        const QString folder = home() + QStringLiteral("/.local/share/kelvane");
        // The main menu reads its files relative to the current folder. Each round enters the made
        // folder and goes back afterwards, so later tests keep the folder they started in.
        const QString previous = QDir::currentPath();
        for (int start = 1; start <= 2; ++start) {
            QCOMPARE(launch(QString(), isql), 0);
            QVERIFY(QDir::setCurrent(folder));
            {
                TestContext context;
                // The fetch is answered with a much higher version, so an update check that did
                // happen would show up in urls. Both rounds must leave urls empty.
                context.fetches.answer("<update><version>9.0.0.0</version></update>");
                // When a modal screen opens, which happens only on the first start without tools,
                // the handler answers the file dialog with the tools path and presses Browse so
                // the screen closes.
                context.shows.onModal = [&](Screen &location) {
                    context.dialogs.nextFile = m_dir.filePath(QStringLiteral("tools/isql-fb"));
                    ui::click(ui::find<QAbstractButton>(&location, QStringLiteral("CmdDBBrowse")));
                };
                Screens screens(context);
                screens.main().show();
                QCOMPARE(context.fetches.urls, QStringList());
                QCOMPARE(context.sink.messages, QStringList());
                QCOMPARE(context.sink.errors, QStringList());
                // Only the first round without tools shows a screen. The Browse answer in that
                // round leaves a tools file behind, so the second round asks nothing.
                QCOMPARE(int(context.shows.shown.size()), !installed && start == 1 ? 1 : 0);
                QVERIFY(!ui::find<QCheckBox>(&screens.main(), QStringLiteral("ChkUpdates"))->isChecked());
                screens.main().close();
            }
            QVERIFY(QDir::setCurrent(previous));
            // After each round the settings file holds the update check off, and the second round
            // leaves it byte for byte as it was.
            QCOMPARE(testfiles::readAll(folder + QStringLiteral("/Settings/Kelvane.ini")),
                     QByteArray("[UPDATE]\r\nCheckUpdate=0\r\n"));
        }
    }

    // The user's own choice is kept: a settings file is never written over.
    void laterStartsKeepTheUsersUpdateChoice()
    {
        const QString isql = m_dir.filePath(QStringLiteral("tools/isql-fb"));
        QCOMPARE(launch(QString(), isql), 0);
        const QString settings = home() + QStringLiteral("/.local/share/kelvane/Settings/Kelvane.ini");
        // The user turns the check on by hand; a later launch must leave those exact bytes.
        testfiles::writeAll(settings, "[UPDATE]\r\nCheckUpdate=1\r\n");
        QCOMPARE(launch(QString(), isql), 0);
        QCOMPARE(testfiles::readAll(settings), QByteArray("[UPDATE]\r\nCheckUpdate=1\r\n"));
    }
};

QTEST_MAIN(LauncherTest)
#include "tst_launcher.moc"
