// The Create Database screen driven by its controls: the live composition, the
// show and close resets, the checks before any tool runs, and databases made
// for real by Firebird's own isql and gsec, here (the embedded engine) and on
// the loopback test server.
#include "app/ui/Screens.h"
#include "createdb/CreateDbStatements.h"
#include "createdb/DatabaseProbe.h"
#include "createdb/IsqlLocationFile.h"
#include "createdb/ui/TFrmCreateDB.h"
#include "kit/PrivateFile.h"
#include "kit/ui/TEdit.h"
#include "kit/ui/TMemo.h"
#include "kit/ui/TRadioGroup.h"
#include "session/DbError.h"
#include "session/EngineShutdown.h"
#include "session/TSQLQuery.h"
#include "session/ui/TFrmOpen.h"
#include "tests/support/Scripted.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"
#include "tests/support/UiDriver.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <unistd.h>

using testfiles::modeOf;
using testfiles::readAll;
using testfiles::writeAll;

namespace {

// The second line of every not-created report. Rows build the full head as "Database <name> was
// not created!\r\n" followed by this line.
const QString NotCreatedTail = QStringLiteral("Try a differnent password, or reset the ISQL.EXE location.");

// Prefix plus a random 32-bit number in base 36, in upper case. For example, 35 gives "Z", so
// "K14_Z". Names therefore differ between runs on a machine or server that others share.
QString uniqueName(const char *prefix)
{
    return QString::fromLatin1(prefix) + QString::number(QRandomGenerator::global()->generate(), 36).toUpper();
}

// The may-not-have-been head for the given database name, matching what the screen reports when a
// remote outcome is in doubt.
QString mayNotHaveBeenCreated(const QString &name)
{
    return "Database " + name + " may not have been created!\r\nNOTE:Due to network timing it advisable to check \r\n"
                                "manually for the existence of the file. If the file does\r\nnot exist, try a different password.";
}

// The real tools; while each runs it is held still and every process's
// command line on the machine is read, looking for the secrets.
class WatchingLauncher : public QtProcessLauncher {
public:
    // Byte strings searched for in every process's command line.
    QList<QByteArray> secrets;
    QStringList linesRead; // the tools' own command lines among those read, by tool
    // Each secret is added once for every command line that holds it, so an empty list means none
    // was seen.
    QByteArrayList secretsSeen;
    // The path that followed -fetch_password in the last gsec run.
    QString passwordFile;
    // Read while gsec was held still, when the file must still exist. It stays -1 until a gsec
    // runs.
    int passwordFileMode = -1;

protected:
    // Called with the new process's id after it has started. The tool is frozen with SIGSTOP so it
    // can neither finish nor remove its password file before both are inspected.
    void running(qint64 pid, const QString &program, const QStringList &arguments) override
    {
        // Only the file name is kept, so linesRead records "gsec" or "isql-fb" without the folder.
        const QString tool = QFileInfo(program).fileName();
        ::kill(pid_t(pid), SIGSTOP);
        // Every numeric entry under /proc is a process. Other entries are skipped.
        for (const QString &entry : QDir("/proc").entryList(QDir::Dirs)) {
            bool number = false;
            const qint64 other = entry.toLongLong(&number);
            if (!number)
                continue;
            // Entries that cannot be opened, such as processes that have ended or are not
            // readable, are skipped.
            QFile file("/proc/" + entry + "/cmdline");
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = file.readAll();
            for (const QByteArray &secret : std::as_const(secrets)) {
                if (line.contains(secret))
                    secretsSeen << secret;
            }
            // The tool is recorded only when its own entry shows its program path, which proves
            // that its command line was actually read.
            if (other == pid && line.contains(QFile::encodeName(program)))
                linesRead << tool;
        }
        // For gsec, the path after -fetch_password is kept, and its mode is read while the file
        // still exists.
        if (tool == "gsec") {
            passwordFile = arguments.value(arguments.indexOf("-fetch_password") + 1);
            passwordFileMode = modeOf(passwordFile);
        }
        ::kill(pid_t(pid), SIGCONT);
    }
};

}

// Drives the Create Database screen through its widgets, with a scripted launcher by default and
// the real tools where m_context->processes is switched.
class FrmCreateDbTest : public QObject {
    Q_OBJECT

    QString m_startFolder;
    QTemporaryDir m_firebirdRoot; // the tools' own Firebird set-up, with a security database of its own
    std::unique_ptr<TestDatabase> m_serverDb; // an administrator's way onto the test server
    QStringList m_serverUsers;                // made there by a test, removed after it
    // Made fresh by init() and set as the current folder, so the script, the location file and the
    // databases all land in it.
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<TestContext> m_context;
    std::unique_ptr<Screens> m_screens;
    TFrmCreateDB *m_screen = nullptr;
    // Runs the real programs. Tests point m_context->processes at it in place of the scripted
    // launcher.
    QtProcessLauncher m_realTools;

    TEdit *edit(const char *name) { return ui::find<TEdit>(m_screen, name); }
    TRadioGroup *radio(const char *name) { return ui::find<TRadioGroup>(m_screen, name); }
    // The proposed command line as the screen composes it, with passwords shown as stars.
    QString memo() { return ui::find<TMemo>(m_screen, "MmoSQL")->Text(); }
    bool createEnabled() { return ui::find<QPushButton>(m_screen, "CmdCreate")->isEnabled(); }
    // By the stop test, the click returns only once the creation has ended, and events keep being
    // delivered while it runs.
    void create() { ui::click(ui::find<QPushButton>(m_screen, "CmdCreate")); }
    QString work(const QString &name) const { return QDir(m_work->path()).filePath(name); }
    // The scripted launcher records each call and hands out the queued answers in order.
    ScriptedProcesses &scripted() { return m_context->launcher; }
    QString serverHost() const { return m_serverDb->host(); }
    QString serverPort() const { return m_serverDb->port(); }

    // Hiding first makes the show-time reset run even when the screen is already visible.
    void show()
    {
        m_screen->hide();
        m_screen->show();
    }

    // Chooses the options and types the edits as a user would.
    void fill(bool namedOwner, bool remote, const QString &owner, const QString &password, const QString &path,
              const QString &adminPassword = {}, const QString &host = {}, const QString &port = {})
    {
        // Location comes first so that the host and port edits are enabled before they are typed
        // into.
        ui::clickRadio(radio("RdoLocRem"), remote ? 1 : 0);
        if (remote) {
            ui::type(edit("TxtHost"), host);
            ui::type(edit("TxtPort"), port);
        }
        // The named-owner option enables the owner and administrator edits, so they are typed only
        // for that option.
        ui::clickRadio(radio("RdoCreateDB"), namedOwner ? 1 : 0);
        if (namedOwner) {
            ui::type(edit("TxtOwner"), owner);
            ui::type(edit("TxtAdminPW"), adminPassword);
        }
        ui::type(edit("TxtPWD"), password);
        ui::type(edit("TxtDBName"), path);
    }

    // The owner Firebird keeps for the database, read as its administrator.
    QString ownerOf(const QString &host, const QString &port, const QString &path, const QString &password)
    {
        // The host "embedded" is what createsForReal passes for a database on this machine.
        TSQLConnection connection;
        connection.Params.setValue("hostname", host);
        connection.Params.setValue("Port", port);
        connection.Params.setValue("database", path);
        connection.Params.setValue("user_name", "SYSDBA");
        connection.Params.setValue("Password", password);
        TSQLQuery query(&connection);
        // MON$OWNER comes back padded, hence the trimmed() on the result.
        query.SQL = "SELECT MON$OWNER FROM MON$DATABASE";
        query.Open();
        return query.Fields(0).AsString().trimmed();
    }

    // Whether this machine's security database (the tools' own here) knows
    // the user. Asked of gsec: an attachment of this process's would keep the
    // file open, and the tools' engine could no longer lock it.
    bool localUserExists(const QString &user)
    {
        const PasswordFile password("any"); // the embedded engine does not check it
        QProcess gsec;
        // With a null input, gsec cannot wait for commands on its standard input.
        gsec.setStandardInputFile(QProcess::nullDevice());
        gsec.start("/usr/bin/gsec", gsecDisplayArguments(password.path(), QString(), user));
        // QVERIFY returns from the function it is in. Wrapping it in a lambda lets a bool function
        // use it, although a failure still returns the bool of gsec's output as read.
        [&] { QVERIFY(gsec.waitForFinished(30000)); }();
        // Whether the output names the user is decided by the same function the product uses.
        return gsecListsUser(QString::fromLocal8Bit(gsec.readAll()), user);
    }
    bool serverUserExists(const QString &user)
    {
        // The name is pasted into the SQL. The names made here are only letters, digits and the
        // underscore.
        return m_serverDb->column("SELECT SEC$USER_NAME FROM SEC$USERS WHERE SEC$USER_NAME = '" + user + "'").size() == 1;
    }

    // qSkip inside a helper does not leave the test function, so callers return when this gives
    // false.
    bool needServer()
    {
        if (m_serverDb)
            return true;
        // The file and line given are this helper's, not the caller's.
        QTest::qSkip("no loopback test server is running", __FILE__, __LINE__);
        return false;
    }

    // A folder in which no file can be made, whoever runs the test.
    QString unwritableFolder()
    {
        // Root ignores permission bits, so a folder that no one can write to is used instead.
        if (geteuid() == 0)
            return "/proc/"; // no one makes files there, not even root
        // For anyone else, a folder with owner read and execute only. cleanup() gives back write
        // permission so QTemporaryDir can remove it.
        const QString folder = work("locked");
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        return folder + "/";
    }

private slots:
    // Runs once before any test. The environment set here must be in place before the embedded
    // engine or any tool first starts.
    void initTestCase()
    {
        // Saved because init() moves the current folder into each test's work folder.
        m_startFolder = QDir::currentPath();
        // The tools (and this process's embedded engine) get a Firebird set-up
        // of their own, so that a local owner added never touches the
        // machine's security database.
        const QString root = m_firebirdRoot.path();
        const QString installed = "/usr/lib/x86_64-linux-gnu/firebird/3.0/";
        // Copies each part of the installed set-up that exists. -L copies the files that links
        // point to, not the links themselves.
        for (const char *part : {"firebird.msg", "intl", "lib", "plugins", "UDF", "plugins.conf", "fbtrace.conf"}) {
            if (QFileInfo::exists(installed + part))
                QCOMPARE(QProcess::execute("cp", {"-rL", installed + part, root + "/" + part}), 0);
        }
        QVERIFY(QDir(root).mkpath("lock") && QDir(root).mkpath("system"));
        // A copy of the machine's security database, so that users added locally go into the copy.
        QVERIFY(QFile::copy("/var/lib/firebird/3.0/system/security3.fdb", root + "/system/security3.fdb"));
        QVERIFY(QFile::setPermissions(root + "/system/security3.fdb", QFile::ReadOwner | QFile::WriteOwner));
        // The set-up's configuration points at the copy.
        writeAll(root + "/firebird.conf", "SecurityDatabase = " + QFile::encodeName(root) + "/system/security3.fdb\n");
        // The alias an installation defines for it.
        writeAll(root + "/databases.conf", "security.db = " + QFile::encodeName(root) + "/system/security3.fdb\n");
        // Both the tools and this process's engine read these, so the same set-up serves both.
        qputenv("FIREBIRD", QFile::encodeName(root));
        qputenv("FIREBIRD_LOCK", QFile::encodeName(root + "/lock"));

        // The server is optional. Tests that need it skip through needServer().
        if (TestDatabase::serverAvailable())
            m_serverDb = TestDatabase::server();
    }
    void cleanupTestCase()
    {
        QDir::setCurrent(m_startFolder);
        // The administrator's connection goes before the engine is shut down.
        m_serverDb.reset();
        // This process's embedded engine opened the new databases: end it
        // while the set-up it was given is still there.
        shutDownEngine(5000);
    }

    void init()
    {
        // A fresh folder for each test, so files from one test never reach another.
        m_work = std::make_unique<QTemporaryDir>();
        // Relative names such as the script file and the location file resolve here.
        QVERIFY(QDir::setCurrent(m_work->path()));
        // A known tools folder, so showing the screen does not send the user to the location
        // screen.
        IsqlLocationFile().writeFolder("/usr/bin/");
        m_context = std::make_unique<TestContext>();
        m_screens = std::make_unique<Screens>(*m_context);
        // Showing the screen runs its show-time checks. The sink is cleared next so that anything
        // they said does not count.
        m_screen = &ui::screen<TFrmCreateDB>(*m_context);
        m_screen->show();
        m_context->sink.clear();
    }
    void cleanup()
    {
        // The screens go before the context they were made with.
        m_screens.reset();
        m_context.reset();
        QDir::setCurrent(m_startFolder);
        // Gives back write permission to the folder unwritableFolder() locked, so it can be
        // removed. Where there is no such folder, nothing changes.
        QFile::setPermissions(work("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_work.reset();
        // Each server user a test made gets its create right revoked and is then dropped. A
        // failure of either statement is ignored on its own.
        for (const QString &user : std::as_const(m_serverUsers)) {
            for (const QString &sql : {"REVOKE CREATE DATABASE FROM USER " + user, "DROP USER " + user}) {
                try {
                    m_serverDb->exec({sql});
                } catch (const DbError &) {
                    // never made, or already gone
                }
            }
        }
        m_serverUsers.clear();
    }

    // The screen as first shown: only the password and page size edits can be typed into, and
    // nothing can be created yet.
    void controlsAsShown()
    {
        QCOMPARE(m_screen->windowTitle(), QString("Create Firebird Database"));
        const QList<std::pair<const char *, QString>> captions{
            {"LblOwner", "Database Owner"},
            {"LblDBName", "Path/Name for Database"},
            {"LblPWD", "Password"},
            {"LblHost", "Host Name (default localhost)"},
            {"LblPort", "Port/Alias (default 3050)"},
            {"LblPgSize", "Page Size (default 8192)"},
            {"LblAdminPW", "Administration Password (SYSDBA)"},
            {"LblSQL", "Proposed ISQL command line"}};
        for (const auto &[name, caption] : captions)
            QCOMPARE(ui::find<QLabel>(m_screen, name)->text(), caption);
        QCOMPARE(radio("RdoCreateDB")->title(), QString("Choose an option"));
        QCOMPARE(radio("RdoLocRem")->title(), QString("Choose an option"));
        QCOMPARE(ui::find<QPushButton>(m_screen, "CmdDBBrowse")->text(), QString("Browse"));
        QCOMPARE(ui::find<QPushButton>(m_screen, "CmdCreate")->text(), QString("Create Firebird Database"));
        QCOMPARE(radio("RdoCreateDB")->Items(),
                 QStringList({"Create Database for Administrator", "Create Database With Named Owner"}));
        // No owner option is chosen at first, while the location option starts at local.
        QCOMPARE(radio("RdoCreateDB")->ItemIndex(), -1);
        QCOMPARE(radio("RdoLocRem")->Items(), QStringList({"Local Connection", "Remote Connection"}));
        QCOMPARE(radio("RdoLocRem")->ItemIndex(), 0);
        QCOMPARE(ui::find<QPushButton>(m_screen, "CmdCpyClip")->text(),
                 QString("Copy Probosed Command Line to Clipboard"));
        // These stay disabled until an option enables them, so fill() chooses the options before
        // typing.
        for (const char *name : {"TxtOwner", "TxtDBName", "TxtHost", "TxtPort", "TxtAdminPW"})
            QVERIFY2(!edit(name)->isEnabled(), name);
        QVERIFY(edit("TxtPWD")->isEnabled() && edit("TxtPgSize")->isEnabled());
        QVERIFY(!createEnabled());
        // The memo is filled by composition only.
        QVERIFY(!ui::find<TMemo>(m_screen, "MmoSQL")->isEnabled());
        QCOMPARE(edit("TxtAdminPW")->echoMode(), QLineEdit::Password);
        QCOMPARE(edit("TxtPWD")->echoMode(), QLineEdit::Password);
        QCOMPARE(ui::find<QPushButton>(m_screen, "CmdStop")->text(), QString("Stop"));
        QVERIFY(!ui::find<QPushButton>(m_screen, "CmdStop")->isEnabled());
        QCOMPARE(ui::find<QLabel>(m_screen, "LblRunning")->text(), QString());
    }

    // Create needs a non-blank owner, a non-empty password and a path. A password made only of
    // blanks still counts.
    void createNeedsOwnerPathAndPassword_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("all three") << "BOB" << "pw" << "/x.fdb" << true;
        QTest::newRow("blank owner") << "  " << "pw" << "/x.fdb" << false;
        QTest::newRow("blanks alone are a password") << "BOB" << " " << "/x.fdb" << true;
        QTest::newRow("no password") << "BOB" << "" << "/x.fdb" << false;
        QTest::newRow("no path") << "BOB" << "pw" << "" << false;
    }
    void createNeedsOwnerPathAndPassword()
    {
        QFETCH(QString, owner);
        QFETCH(QString, password);
        QFETCH(QString, path);
        QFETCH(bool, enabled);
        fill(true, false, owner, password, path, "adm");
        QCOMPARE(createEnabled(), enabled);
        // The owner appears trimmed and the password as that many stars: "pw" becomes "**". The
        // memo shows a page size of 8192 when the page size edit is left as it is.
        QVERIFY(memo().endsWith(" page_size 8192 USER '" + owner.trimmed() + "' PASSWORD '" + QString(password.size(), '*')
                                + "';"));
    }

    // The gsec line comes first with both passwords as stars ("abc" as three, "secret" as six),
    // then the CREATE line, separated by "\r\n".
    void passwordsShowAsStars()
    {
        fill(true, false, "BOB", "secret", "/data/x.fdb", "abc");
        QCOMPARE(memo(), QString("gsec -user SYSDBA -password *** -add BOB -pw ******;\r\n"
                                 "CREATE DATABASE '/data/x.fdb' page_size 8192 USER 'BOB' PASSWORD '******';"));
        // The administrator option drops the gsec line.
        ui::clickRadio(radio("RdoCreateDB"), 0);
        // With the administrator option, only the CREATE line is left, and its user is SYSDBA.
        QCOMPARE(memo(), QString("CREATE DATABASE '/data/x.fdb' page_size 8192 USER 'SYSDBA' PASSWORD '******';"));
    }

    void switchingOwnerOptionsKeepsTheTypedOwner()
    {
        fill(true, false, "BOB", "pw", "/x.fdb", "adm");
        ui::clickRadio(radio("RdoCreateDB"), 0);
        // The administrator option shows SYSDBA and disables the owner edit, but the typed owner
        // is kept.
        QCOMPARE(edit("TxtOwner")->text(), QString("SYSDBA"));
        QVERIFY(!edit("TxtOwner")->isEnabled() && !edit("TxtAdminPW")->isEnabled());
        ui::clickRadio(radio("RdoCreateDB"), 1);
        // Going back to the named option brings back the owner that was typed.
        QCOMPARE(edit("TxtOwner")->text(), QString("BOB"));
        QVERIFY(edit("TxtOwner")->isEnabled() && edit("TxtAdminPW")->isEnabled());
        QVERIFY(memo().contains("USER 'BOB'"));

        // Kept for the run: closed and shown again, the named owner comes back.
        ui::clickRadio(radio("RdoCreateDB"), 0);
        // Showing again empties the owner edit, but the typed owner still comes back when the
        // named option is chosen later.
        show();
        QCOMPARE(edit("TxtOwner")->text(), QString());
        ui::clickRadio(radio("RdoCreateDB"), 1);
        QCOMPARE(edit("TxtOwner")->text(), QString("BOB"));
    }

    // Host and port enter the composition only with the remote option.
    void hostAndPortCountOnlyWhenRemote()
    {
        fill(false, false, "SYSDBA", "pw", "/srv/x.fdb");
        const QString local = memo();
        // setText sets a disabled edit as typing would, and the memo must still ignore it while
        // the location is local.
        edit("TxtHost")->setText("db.example"); // disabled for typing; as if typed
        edit("TxtPort")->setText("3051");
        QCOMPARE(memo(), local);
        ui::clickRadio(radio("RdoLocRem"), 1);
        QVERIFY(edit("TxtHost")->isEnabled() && edit("TxtPort")->isEnabled());
        // A remote database is written as host/port:path.
        QCOMPARE(memo(), QString("CREATE DATABASE 'db.example/3051:/srv/x.fdb' page_size 8192 USER 'SYSDBA' PASSWORD '**';"));
        // A port of blanks is no port: the form becomes host:path.
        ui::type(edit("TxtPort"), "  "); // blanks name no port: the server's default
        QCOMPARE(memo(), QString("CREATE DATABASE 'db.example:/srv/x.fdb' page_size 8192 USER 'SYSDBA' PASSWORD '**';"));
        ui::type(edit("TxtPort"), "");
        QCOMPARE(memo(), QString("CREATE DATABASE 'db.example:/srv/x.fdb' page_size 8192 USER 'SYSDBA' PASSWORD '**';"));
        ui::clickRadio(radio("RdoLocRem"), 0);
        QCOMPARE(memo(), local);
        QVERIFY(!edit("TxtHost")->isEnabled() && !edit("TxtPort")->isEnabled());
    }

    // Showing fills the administrator's password from the session. Closing resets the location and
    // the administrator's password, while some other edits are kept for the next showing.
    void showAndCloseReset()
    {
        // Set before show(), which reads it into the administrator's password edit.
        m_context->session.SysdbaPassword = "session-pw";
        show();
        QCOMPARE(edit("TxtAdminPW")->text(), QString("session-pw"));
        fill(true, true, "BOB", "pw", "/x.fdb", "typed-admin", "db.example", "3051");
        ui::type(edit("TxtPgSize"), "16384");
        const QString composed = memo();
        // Closing returns the location to local and empties the administrator's password.
        m_screen->close();
        QCOMPARE(radio("RdoLocRem")->ItemIndex(), 0);
        QCOMPARE(edit("TxtAdminPW")->text(), QString());

        m_context->session.SysdbaPassword.clear();
        // The session password is now empty, so this showing leaves the administrator's edit
        // empty.
        m_screen->show();
        // Kept: the owner's password, page size, host and port; the memo as last composed.
        QCOMPARE(edit("TxtPWD")->text(), QString("pw"));
        QCOMPARE(edit("TxtPgSize")->text(), QString("16384"));
        QCOMPARE(edit("TxtHost")->text(), QString("db.example"));
        QCOMPARE(edit("TxtPort")->text(), QString("3051"));
        QVERIFY(!edit("TxtHost")->isEnabled());
        // Composed again after the reset: the empty administrator's password and owner leave gaps
        // in the gsec line, while the owner's password is still two stars.
        QVERIFY2(memo().startsWith("gsec -user SYSDBA -password  -add  -pw **;"), qPrintable(memo()));
        QVERIFY(composed != memo());
        // Reset: owner and path emptied and disabled, no owner option, nothing to create.
        QCOMPARE(edit("TxtOwner")->text(), QString());
        QCOMPARE(edit("TxtDBName")->text(), QString());
        QVERIFY(!edit("TxtOwner")->isEnabled() && !edit("TxtDBName")->isEnabled() && !edit("TxtAdminPW")->isEnabled());
        QCOMPARE(radio("RdoCreateDB")->ItemIndex(), -1);
        QVERIFY(!createEnabled());
        // Neither closing nor showing again says anything.
        QVERIFY(m_context->sink.messages.isEmpty());
    }

    // The administrator option is chosen first because the path edit stays disabled until an owner
    // option is chosen.
    void browseAndCopy()
    {
        ui::clickRadio(radio("RdoCreateDB"), 0);
        // The dialog stub returns this name, and it records the filter and kind of dialog it was
        // asked for.
        m_context->dialogs.nextFile = "/data/new.FBD";
        ui::click(ui::find<QPushButton>(m_screen, "CmdDBBrowse"));
        QCOMPARE(edit("TxtDBName")->text(), QString("/data/new.FBD"));
        QCOMPARE(m_context->dialogs.lastFilter, QString("Firebird Database (*.FBD);;All Files (*.*)"));
        QCOMPARE(m_context->dialogs.lastKind, QString("save")); // a new file's name is taken
        ui::type(edit("TxtDBName"), "/typed.fdb");
        // An empty answer is a cancel: the edit goes back to the last name that was browsed, not
        // to the one typed since.
        m_context->dialogs.nextFile.clear(); // cancelled: the earlier choice
        ui::click(ui::find<QPushButton>(m_screen, "CmdDBBrowse"));
        QCOMPARE(edit("TxtDBName")->text(), QString("/data/new.FBD"));
        ui::type(edit("TxtPWD"), "pw");
        // The clipboard gets the composed line with the password as stars.
        ui::click(ui::find<QPushButton>(m_screen, "CmdCpyClip"));
        QCOMPARE(m_context->clip.text(),
                 QString("CREATE DATABASE '/data/new.FBD' page_size 8192 USER 'SYSDBA' PASSWORD '**';"));
    }

    // What runs takes the trimmed texts, and 8192 for a page size left empty;
    // the password stays exactly as typed, blanks and all.
    void createTrimsTheEditsFirst_data()
    {
        // The first row is local with a named owner; the second is remote with the administrator,
        // aimed at port 1.
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("composed"); // <path>: the database's path
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("ran");  // <file>: the password file
        // gsec takes no password with blanks: see passwordsGsecCannotCarryAreRefused.
        QTest::newRow("local, named owner")
            << false << "pw"
            << "gsec -user SYSDBA -password *** -add BOB -pw **;\r\n"
               "CREATE DATABASE '<path>' page_size 8192 USER 'BOB' PASSWORD '**';"
            << "-- gsec -user SYSDBA -password *** -add BOB -pw pw;\r\n"
               "CREATE DATABASE '<path>' page_size 8192 USER 'BOB' PASSWORD 'pw';\r\n"
            << QStringList{"gsec -user SYSDBA -fetch_password <file> -display BOB",
                           "gsec -user SYSDBA -fetch_password <file> < add BOB -pw pw\nquit\n",
                           "isql-fb -i CreateDB.sql"};
        // Nothing listens on port 1: isql is scripted, the check after it fails.
        QTest::newRow("remote, administrator")
            << true << "  pw " << "CREATE DATABASE '127.0.0.1/1:<path>' page_size 8192 USER 'SYSDBA' PASSWORD '*****';"
            << "CREATE DATABASE '127.0.0.1/1:<path>' page_size 8192 USER 'SYSDBA' PASSWORD '  pw ';\r\n"
            << QStringList{"isql-fb -i CreateDB.sql"};
    }
    // Every edit is given blanks around it. Creating writes the trimmed values back into the edits
    // before composing, writing the script and running the tools.
    void createTrimsTheEditsFirst()
    {
        QFETCH(bool, remote);
        QFETCH(QString, password);
        QFETCH(QString, composed);
        QFETCH(QString, script);
        QFETCH(QStringList, ran);
        const QString path = work("padded.fdb");
        // A page size of blanks becomes 8192.
        ui::type(edit("TxtPgSize"), "   ");
        // A named owner only when local. The host and port are typed only for the remote row.
        fill(!remote, remote, " BOB  ", password, "  " + path + " ", "adm", " 127.0.0.1 ", " 1  ");
        create();
        // The administrator option shows SYSDBA. Host and port stay empty for the local row
        // because they were never typed.
        const QList<std::pair<const char *, QString>> trimmed{{"TxtOwner", remote ? "SYSDBA" : "BOB"},
                                                               {"TxtPWD", password},
                                                               {"TxtDBName", path},
                                                               {"TxtHost", remote ? "127.0.0.1" : ""},
                                                               {"TxtPort", remote ? "1" : ""},
                                                               {"TxtPgSize", "8192"}};
        for (const auto &[name, text] : trimmed)
            QCOMPARE(edit(name)->text(), text);
        QCOMPARE(memo(), composed.replace("<path>", path));
        // The script holds the real password. For a named owner, the gsec line is kept in it
        // behind "-- ".
        QCOMPARE(readAll(TFrmCreateDB::ScriptFile), script.replace("<path>", path).toUtf8());
        QStringList launched;
        for (const auto &call : scripted().calls) {
            QStringList arguments = call.arguments;
            if (const qsizetype file = arguments.indexOf("-fetch_password"); file >= 0)
                arguments[file + 1] = "<file>";
            launched << (QStringList{QFileInfo(call.program).fileName()} + arguments).join(' ')
                            + (call.input.isEmpty() ? QString() : " < " + QString::fromUtf8(call.input));
        }
        QCOMPARE(launched, ran);
        // One message only: the outcome of the run.
        QCOMPARE(m_context->sink.messages.size(), 1);
    }

    // A missing or empty location file sends the user to the location screen, which is shown once
    // with no retry.
    void unknownToolsFolderIsAskedFor_data()
    {
        QTest::addColumn<QByteArray>("file");     // isqlLocation.txt; "<none>": absent
        QTest::addColumn<QString>("known");       // IsqlFolder before
        QTest::addColumn<QStringList>("answers"); // the file dialog per showing of the location screen; "<close>": none
        QTest::addColumn<int>("mustSelect");      // how often "Must select the ISQL.EXE file!!"
        QTest::addColumn<QByteArray>("after");    // "<none>": still absent, and the screen closes
        // A picked program stores its folder followed by "\r\n".
        QTest::newRow("missing, picked at once") << QByteArray("<none>") << "" << QStringList{"/usr/bin/isql-fb"} << 0
                                                 << QByteArray("/usr/bin/\r\n");
        // A cancelled dialog says "Must select..." once, and the screen closes without a file
        // being written.
        QTest::newRow("missing, cancelled: the screen closes") << QByteArray("<none>") << "" << QStringList{""} << 1
                                                               << QByteArray("<none>");
        QTest::newRow("missing, closed unanswered: the screen closes")
            << QByteArray("<none>") << "" << QStringList{"<close>"} << 1 << QByteArray("<none>");
        // An empty file counts as missing.
        QTest::newRow("empty file") << QByteArray("") << "" << QStringList{"/usr/bin/isql-fb"} << 0
                                    << QByteArray("/usr/bin/\r\n");
        // With the folder already in the session, closing the location screen without an answer
        // still writes that folder, and nothing more is said.
        QTest::newRow("missing, folder known, closed") << QByteArray("<none>") << "/usr/bin/" << QStringList{"<close>"} << 0
                                                       << QByteArray("/usr/bin/\r\n");
    }
    void unknownToolsFolderIsAskedFor()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, known);
        QFETCH(QStringList, answers);
        QFETCH(int, mustSelect);
        QFETCH(QByteArray, after);
        QFile::remove(IsqlLocationFile::FileName);
        if (file != "<none>")
            writeAll(IsqlLocationFile::FileName, file);
        m_context->session.IsqlFolder = known;
        // Runs when the location screen is shown modally. It answers the dialog, clicks Browse
        // unless the answer is "<close>", and rejects the screen if it is still open.
        m_context->shows.onModal = [&](Screen &location) {
            // Showings beyond the listed answers pick isql.
            const QString answer = answers.isEmpty() ? "/usr/bin/isql-fb" : answers.takeFirst();
            m_context->dialogs.nextFile = answer;
            if (answer != "<close>")
                ui::click(ui::find<QPushButton>(&location, "CmdDBBrowse"));
            if (location.isVisible())
                location.reject();
        };
        show();
        QStringList expected{"Cannot find ISQL.EXE file! You will be redirected to\r\n"
                             "another form where you must locate and open\r\n"
                             " this file. You will only be required to do this once."};
        for (int i = 0; i < mustSelect; ++i)
            expected << "Must select the ISQL.EXE file!!";
        QCOMPARE(m_context->sink.messages, expected);
        // The location screen is shown exactly once, whatever the answer.
        QCOMPARE(int(m_context->shows.shown.size()), 1);
        QCOMPARE(m_context->shows.shown[0].name, QString("TFrmisqlLocation"));
        if (after == "<none>") {
            // Nothing can be made without the tools: asked once, then closed.
            QTRY_VERIFY(!m_screen->isVisible());
            QVERIFY(!QFile::exists(IsqlLocationFile::FileName));
            return;
        }
        QCOMPARE(readAll(IsqlLocationFile::FileName), after);
        // A short wait lets any pending close run before checking that the screen stays open.
        QTest::qWait(20);
        QVERIFY(m_screen->isVisible());

        // Known from now on: the next showing asks nothing.
        m_context->sink.clear();
        // The file now holds the folder, so a second showing says nothing.
        show();
        QVERIFY(m_context->sink.messages.isEmpty());
    }

    // Each situation is refused before any tool runs, with its own message and no file made.
    void refusedBeforeAnyTool_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::newRow("local file exists") << "exists" << "Database old.fdb already exists!";
        QTest::newRow("named owner, no administration password")
            << "no admin password" << "This action requires entry of the SYSDBA password!";
        QTest::newRow("remote without host")
            << "no host" << "Host name must be filled in\r\nwhen creating a remote database.";
        QTest::newRow("tools folder without isql")
            << "no isql" << "Database new.fdb was not created!\r\n" + NotCreatedTail + "\r\nThere is no isql-fb or isql program in <tools>.";
        QTest::newRow("tools folder without gsec")
            << "no gsec" << "Database new.fdb was not created!\r\n" + NotCreatedTail + "\r\nThere is no gsec program in <tools>.";
        QTest::newRow("unwritable folder") << "unwritable" << "Database new.fdb was not created!\r\n" + NotCreatedTail
                                                                   + "\r\nCannot create <path>: ";
    }
    void refusedBeforeAnyTool()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        QString path = work("new.fdb");
        QString tools = "/usr/bin/";
        // The file is given content, to show later that it was left untouched.
        if (situation == "exists") {
            path = work("old.fdb");
            writeAll(path, "not touched");
        } else if (situation == "unwritable") {
            path = unwritableFolder() + "new.fdb";
        } else if (situation == "no isql" || situation == "no gsec") {
            tools = work("tools") + "/";
            QDir().mkpath(tools);
            if (situation == "no gsec") {
                QVERIFY(QFile::copy("/usr/bin/isql-fb", tools + "isql-fb"));
                QVERIFY(QFile::setPermissions(tools + "isql-fb", QFile::ReadOwner | QFile::ExeOwner));
            }
            IsqlLocationFile().writeFolder(tools);
        }
        // A named owner, except where the case must be reached without gsec: an existing file and
        // a missing isql use the administrator option.
        const bool named = situation != "exists" && situation != "no isql";
        // Lets the missing-password case show that the empty password typed replaces the
        // session's.
        m_context->session.SysdbaPassword = "before";
        // Remote only for "no host", where no host is typed. The administrator's password is left
        // empty only for its own case.
        fill(named, situation == "no host", "BOB", "pw", path, situation == "no admin password" ? "" : "adm");
        create();
        message.replace("<tools>", tools).replace("<path>", path);
        QCOMPARE(m_context->sink.messages.size(), 1);
        // startsWith, because the unwritable case ends with the system's own reason.
        QVERIFY2(m_context->sink.messages[0].startsWith(message), qPrintable(m_context->sink.messages[0]));
        QVERIFY(m_context->sink.errors.isEmpty());
        // No tool was launched in any case.
        QVERIFY(scripted().calls.empty());
        QCOMPARE(QFileInfo::exists(path), situation == "exists");
        if (situation == "exists")
            QCOMPARE(readAll(path), QByteArray("not touched"));
        // The script is written before the checks, owner-only.
        QVERIFY(readAll(TFrmCreateDB::ScriptFile).contains("CREATE DATABASE"));
        QCOMPARE(modeOf(TFrmCreateDB::ScriptFile), 0600);
        // A missing administrator's password puts the focus on its edit and empties the session's
        // copy.
        if (situation == "no admin password") {
            QCOMPARE(m_screen->focusWidget(), static_cast<QWidget *>(edit("TxtAdminPW")));
            QCOMPARE(m_context->session.SysdbaPassword, QString());
        }
    }

    // The location file, removed or emptied after the screen was shown, is only read when Create
    // is clicked.
    void unreadableLocationFileStopsEverything_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("emptied") << QByteArray();
        QTest::newRow("removed") << QByteArray("<none>");
    }
    // This check comes before the script is written, unlike the refusals above, so no script file
    // exists afterwards.
    void unreadableLocationFileStopsEverything()
    {
        QFETCH(QByteArray, file);
        fill(false, false, "SYSDBA", "pw", work("new.fdb"));
        QFile::remove(IsqlLocationFile::FileName);
        if (file != "<none>")
            writeAll(IsqlLocationFile::FileName, file);
        create();
        // The failure is reported as an error naming the file, not as a message.
        QCOMPARE(m_context->sink.errors.size(), 1);
        QVERIFY2(m_context->sink.errors[0].contains("isqlLocation.txt"), qPrintable(m_context->sink.errors[0]));
        QVERIFY(m_context->sink.messages.isEmpty());
        QVERIFY(scripted().calls.empty());
        QVERIFY(!QFile::exists(TFrmCreateDB::ScriptFile));
    }

    // The calls before the failing one are answered as successes with no output.
    void failingToolIsReported_data()
    {
        QTest::addColumn<bool>("namedOwner");
        QTest::addColumn<bool>("remote");
        QTest::addColumn<int>("failingCall"); // which run fails; the ones before succeed
        QTest::addColumn<int>("how"); // 0 exit status 1, 1 still running at the bound, 2 not started, 3 status 0 but words
        QTest::addColumn<QString>("detail");
        // Local isql with the administrator is the only call, so index 0 is isql.
        QTest::newRow("isql fails") << false << false << 0 << 0
                                    << "isql-fb failed (exit status 1):\r\nStatement failed\r\n-File exists";
        QTest::newRow("isql runs on") << false << false << 0 << 1
                                      << "isql-fb did not finish within 60 seconds and was stopped.";
        QTest::newRow("isql does not start") << false << false << 0 << 2 << "isql-fb could not be started: denied";
        // With a named owner, call 0 is gsec listing the owner and call 1 is gsec adding them.
        QTest::newRow("gsec listing fails") << true << false << 0 << 0
                                            << "gsec failed (exit status 1):\r\nStatement failed\r\n-File exists";
        QTest::newRow("gsec add fails") << true << false << 1 << 0
                                        << "gsec failed (exit status 1):\r\nStatement failed\r\n-File exists";
        // Reading its commands, gsec goes on after a failed one and ends with status 0.
        QTest::newRow("gsec add says why, status 0")
            << true << false << 1 << 3
            << "gsec failed:\r\nAn error occurred while attempting to add the user.\r\n"
               "violation of PRIMARY or UNIQUE KEY constraint \"INTEG_5\" on table \"PLG$SRP\"";
        QTest::newRow("remote isql runs on") << false << true << 0 << 1
                                             << "isql-fb did not finish within 60 seconds and was stopped.";
    }
    void failingToolIsReported()
    {
        QFETCH(bool, namedOwner);
        QFETCH(bool, remote);
        QFETCH(int, failingCall);
        QFETCH(int, how);
        QFETCH(QString, detail);
        // Successes with no output, so these calls list no owner and the run goes on to the next
        // call.
        for (int i = 0; i < failingCall; ++i)
            scripted().answers.push_back({true, true, 0, {}});
        // Exit status 1. Its chatter line is dropped from the detail and each "\n" becomes "\r\n".
        ProcessLauncher::Result failure{true, true, 1,
                                        "Use CONNECT or CREATE DATABASE to specify a database\nStatement failed\n-File exists\n"};
        // Still running at the bound, not stopped, which is judged as the deadline having passed.
        if (how == 1)
            failure = {true, false, -1, {}};
        if (how == 2)
            failure = {false, false, -1, "denied"};
        if (how == 3)
            failure = {true, true, 0,
                       "GSEC> An error occurred while attempting to add the user.\n"
                       "violation of PRIMARY or UNIQUE KEY constraint \"INTEG_5\" on table \"PLG$SRP\"\n"
                       "GSEC> *** gsec is deprecated, will be removed soon ***\n\n"};
        scripted().answers.push_back(failure);
        const QString path = work("new.fdb");
        // Nothing listens on port 1, so the remote database is not there before.
        fill(namedOwner, remote, "BOB", "pw", path, "adm", "127.0.0.1", "1");
        create();
        // Nothing runs after the failing call.
        QCOMPARE(int(scripted().calls.size()), failingCall + 1);
        // Every tool runs with a 60-second bound.
        for (const auto &call : scripted().calls)
            QCOMPARE(call.timeoutMs, 60000);
        // Only remote isql past its deadline leaves the outcome in doubt. Every other case uses
        // the not-created head.
        const QString head = remote && how == 1 ? mayNotHaveBeenCreated("new.fdb")
                                                : "Database new.fdb was not created!\r\n" + NotCreatedTail;
        QCOMPARE(m_context->sink.messages, QStringList{head + "\r\n" + detail});
        QVERIFY(!QFile::exists(path));
    }

    // The real tools make each database, both locally and on the server, for the administrator and
    // for a named owner.
    void createsForReal_data()
    {
        QTest::addColumn<bool>("namedOwner");
        QTest::addColumn<bool>("remote");
        QTest::newRow("local, administrator") << false << false;
        QTest::newRow("local, named owner") << true << false;
        QTest::newRow("remote, administrator") << false << true;
        QTest::newRow("remote, named owner") << true << true;
    }
    void createsForReal()
    {
        QFETCH(bool, namedOwner);
        QFETCH(bool, remote);
        if (remote && !needServer())
            return;
        // The real tools, so the database and the owner really come into being.
        m_context->processes = &m_realTools;
        // The embedded engine checks no password, so any text will do locally.
        const QString adminPassword = remote ? m_serverDb->password() : "any";
        // A name unlikely to exist already, so the first database adds the owner.
        const QString owner = namedOwner ? uniqueName("K14_") : "SYSDBA";
        if (namedOwner && remote)
            m_serverUsers << owner;
        // A quote in the owner's password must survive the script.
        const QString password = namedOwner ? "it's" : adminPassword;
        const QString path = work("made.fdb");
        // A page size other than the default, to show that it reaches the script.
        ui::type(edit("TxtPgSize"), "16384");
        // The owner is typed in lower case. ownerOf() compares against the upper-case name
        // uniqueName gave.
        fill(namedOwner, remote, owner.toLower(), password, path, adminPassword,
             remote ? serverHost() : "", remote ? serverPort() : "");
        create();
        QCOMPARE(m_context->sink.messages, QStringList{"Database made.fdb successfully created!"});
        QVERIFY(m_context->sink.errors.isEmpty());
        QVERIFY(QFile::exists(path));
        // Locally the database is read through the embedded engine.
        const QString host = remote ? serverHost() : "embedded";
        QCOMPARE(ownerOf(host, remote ? serverPort() : "", path, adminPassword), owner);
        if (namedOwner)
            QVERIFY(remote ? serverUserExists(owner) : localUserExists(owner));
        // After a named owner's database is made, the session keeps the administrator's password
        // that was used.
        if (namedOwner)
            QCOMPARE(m_context->session.SysdbaPassword, adminPassword);

        // The script as run, kept, owner-only: the owner's password, never the administrator's.
        const QByteArray script = readAll(TFrmCreateDB::ScriptFile);
        // A quote in the password is doubled in the script: "it's" is written as "it''s".
        const QString typed = namedOwner ? "it''s" : adminPassword;
        // The script keeps the owner's name as typed, in lower case.
        const QString typedOwner = namedOwner ? owner.toLower() : owner;
        QVERIFY(script.endsWith(("page_size 16384 USER '" + typedOwner + "' PASSWORD '" + typed + "';\r\n").toUtf8()));
        // The memo never shows the owner's password, only stars.
        if (namedOwner)
            QVERIFY(!memo().contains(password));
        QCOMPARE(modeOf(TFrmCreateDB::ScriptFile), 0600);
        // The administrator's password is not written into the script's gsec line.
        if (namedOwner)
            QVERIFY(!script.contains(("-password " + adminPassword).toUtf8()));

        // A second database for the same owner: the owner is there already,
        // and a password typed now does not become theirs.
        m_context->sink.clear();
        ui::type(edit("TxtDBName"), work("second.fdb"));
        create();
        // The listing now finds the owner, so it is not added again, and the report names them in
        // lower case, as typed.
        QCOMPARE(m_context->sink.messages,
                 QStringList{namedOwner ? "Database second.fdb was created.\r\nowner " + owner.toLower()
                                              + " already exists: its password was not changed"
                                        : "Database second.fdb successfully created!"});
        QCOMPARE(ownerOf(host, remote ? serverPort() : "", work("second.fdb"), adminPassword), owner);
    }

    // The owner made on the server can open the new database through the open-connection screen,
    // and the database reports them both as owner and as current user.
    void remoteOwnerOpensThroughOpenConnection()
    {
        if (!needServer())
            return;
        m_context->processes = &m_realTools;
        const QString owner = uniqueName("K14_");
        m_serverUsers << owner;
        const QString path = work("theirs.fdb");
        fill(true, true, owner, "ownerpw", path, m_serverDb->password(), serverHost(), serverPort());
        create();
        QCOMPARE(m_context->sink.messages, QStringList{"Database theirs.fdb successfully created!"});

        // The open-connection screen is reached through the same context, so its session
        // connection is the one queried below.
        auto &open = ui::screen<TFrmOpen>(*m_context);
        open.show();
        ui::type(ui::find<TEdit>(&open, "TxtConnName"), "Theirs");
        ui::type(ui::find<TEdit>(&open, "TxtHostName"), serverHost());
        ui::type(ui::find<TEdit>(&open, "TxtDBName"), path);
        ui::type(ui::find<TEdit>(&open, "TxtUserName"), owner);
        ui::type(ui::find<TEdit>(&open, "TxtPassword"), "ownerpw");
        ui::type(ui::find<TEdit>(&open, "TxtPort"), serverPort());
        ui::click(ui::find<QPushButton>(&open, "CmdFinish"));
        QCOMPARE(ui::find<QLabel>(&open, "LblConnState")->text(), QString("Connected"));
        // The connection the open screen made, now logged in as the owner.
        TSQLQuery query(m_context->session.SessionConnection.get());
        query.SQL = "SELECT MON$OWNER, CURRENT_USER FROM MON$DATABASE";
        query.Open();
        QCOMPARE(query.Fields(0).AsString().trimmed(), owner);
        QCOMPARE(query.Fields(1).AsString().trimmed(), owner);
    }

    // A wrong administrator's password is refused by the server: no database and no user are made.
    void wrongAdminPasswordMakesNothing()
    {
        if (!needServer())
            return;
        m_context->processes = &m_realTools;
        const QString owner = uniqueName("K14_");
        // The owner is not added to m_serverUsers, since the test expects no such user to be made.
        const QString path = work("never.fdb");
        fill(true, true, owner, "ownerpw", path, "wrong-password", serverHost(), serverPort());
        create();
        QCOMPARE(m_context->sink.messages.size(), 1);
        const QString message = m_context->sink.messages[0];
        QVERIFY2(message.startsWith("Database never.fdb was not created!\r\n" + NotCreatedTail + "\r\n"),
                 qPrintable(message));
        // The message carries the server's own words, which mention the password.
        QVERIFY2(message.contains("password"), qPrintable(message)); // the server's own words
        QVERIFY(!QFile::exists(path));
        QVERIFY(!serverUserExists(owner));
    }

    // The server's existing test database is found by opening it, with no tool run.
    void remoteDatabaseThereAlready()
    {
        if (!needServer())
            return;
        fill(false, true, "SYSDBA", m_serverDb->password(), m_serverDb->path(), "", serverHost(), serverPort());
        create();
        QCOMPARE(m_context->sink.messages, QStringList{"Database test.fdb already exists!"});
        // The scripted launcher saw no call, so the existence check runs no program.
        QVERIFY(scripted().calls.empty());
    }

    // Tools that begin their work and then wait: the window goes on while
    // they run, says what runs and for how long, and Stop (or closing the
    // window) ends them, leaving nothing they began behind.
    void aRunningToolCanBeStopped_data()
    {
        QTest::addColumn<bool>("namedOwner"); // gsec is the one that waits, else isql
        QTest::addColumn<bool>("byClosing");
        QTest::addColumn<QString>("report");
        // The head shared by every row. Only an isql run that began a file adds the line about
        // removing it.
        const QString stopped = "Database slow.fdb was not created: the creation was stopped.";
        QTest::newRow("Stop while isql makes the file")
            << false << false << stopped + "\r\nThe file isql had begun was removed.";
        QTest::newRow("closing the window while isql makes the file")
            << false << true << stopped + "\r\nThe file isql had begun was removed.";
        QTest::newRow("Stop while gsec lists the owner") << true << false << stopped;
    }
    void aRunningToolCanBeStopped()
    {
        QFETCH(bool, namedOwner);
        QFETCH(bool, byClosing);
        QFETCH(QString, report);
        const QString path = work("slow.fdb");
        // The scripts go in a folder of their own, which the location file is then pointed at.
        const QString tools = work("tools");
        QVERIFY(QDir().mkpath(tools) && QDir().mkpath(work("tmp")));
        // Both scripts first write their own process id, $$, to tool.pid.
        const QByteArray begin = "#!/bin/sh\necho $$ > " + QFile::encodeName(work("tool.pid")) + "\n";
        // The isql script writes a file at the database's path before sleeping, so there is
        // something to remove.
        writeAll(tools + "/isql-fb", begin + "echo begun > " + QFile::encodeName(path) + "\nexec sleep 30\n");
        // The gsec script only sleeps. With a named owner it is the first tool to run, listing the
        // owner.
        writeAll(tools + "/gsec", begin + "exec sleep 30\n");
        // Without execute permission the scripts could not be started.
        for (const char *tool : {"/isql-fb", "/gsec"})
            QVERIFY(QFile::setPermissions(tools + tool, QFile::ReadOwner | QFile::ExeOwner));
        IsqlLocationFile().writeFolder(tools + "/");
        m_context->processes = &m_realTools;
        // Saved, so that TMPDIR can be put back after the creation.
        const QByteArray tempBefore = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(work("tmp"))); // where the password file goes
        fill(namedOwner, false, "BOB", "pw", path, "adm");

        auto *label = ui::find<QLabel>(m_screen, "LblRunning");
        auto *stop = ui::find<QPushButton>(m_screen, "CmdStop");
        // The label's text before the count of seconds.
        const QString running = namedOwner ? "Running gsec\u2026 " : "Running isql-fb\u2026 ";
        qint64 pid = 0;
        QStringList inputs; // the screen while the line went on counting
        QTimer watch;
        // Polls every 50 ms while the creation runs. It acts once the id is known, the isql file
        // exists (when isql is the tool), and the label has counted past "0 s".
        connect(&watch, &QTimer::timeout, this, [&] {
            pid = readAll(work("tool.pid")).trimmed().toLongLong();
            // An id of zero or less means tool.pid is not written yet.
            if (pid <= 0 || (!namedOwner && !QFile::exists(path)))
                return;
            if (!label->text().startsWith(running) || label->text() == running + "0 s")
                return; // until the line has counted on
            watch.stop();
            // Records the label's prefix, and kill() with signal 0, which gives 0 while the tool
            // still runs.
            inputs << label->text().left(running.size()) << QString::number(::kill(pid_t(pid), 0));
            // Every input is disabled except Stop while the tool runs.
            for (const char *input : {"CmdCreate", "TxtPWD", "RdoCreateDB", "CmdDBBrowse", "CmdStop"})
                inputs << QString("%1 %2").arg(input).arg(m_screen->findChild<QWidget *>(input)->isEnabled());
            // Closing the window must end the tool just as Stop does.
            if (byClosing)
                m_screen->close();
            else
                ui::click(stop);
        });
        watch.start(50);
        QElapsedTimer timer;
        timer.start();
        create();
        qputenv("TMPDIR", tempBefore);
        // Well under the script's 30 s sleep, so the tool was ended and not waited for.
        QVERIFY2(timer.elapsed() < 10000, "the tool ran on");
        QCOMPARE(inputs, QStringList({running, "0", "CmdCreate 0", "TxtPWD 0", "RdoCreateDB 0", "CmdDBBrowse 0",
                                      "CmdStop 1"}));
        QCOMPARE(m_context->sink.messages, QStringList{report});
        QVERIFY(m_context->sink.errors.isEmpty());
        // A non-zero result from kill(pid, 0) means the process is gone.
        QVERIFY2(::kill(pid_t(pid), 0) != 0, "the tool still runs");
        QVERIFY(!QFile::exists(path));
        // The password file placed in TMPDIR is removed along with everything else.
        QCOMPARE(QDir(work("tmp")).entryList(QDir::Files | QDir::Hidden), QStringList());
        // The screen stays, as it was before the click.
        QVERIFY(m_screen->isVisible());
        // The screen comes back as it was before Create: the label is empty, Stop is disabled, and
        // the edits can be typed into again.
        QCOMPARE(label->text(), QString());
        QVERIFY(!stop->isEnabled());
        QVERIFY(createEnabled() && edit("TxtPWD")->isEnabled() && edit("TxtDBName")->isEnabled());
        // The owner edit is enabled only with the named option.
        QCOMPARE(edit("TxtOwner")->isEnabled(), namedOwner);
    }

    // Neither password is in any process's command line while a tool runs;
    // the administrator's reaches gsec in an owner-only file removed after
    // it, and is not in the script either.
    void passwordsNeverOnACommandLine()
    {
        // Runs the real tools while reading every command line each time a tool starts.
        WatchingLauncher watcher;
        // Unique secrets, so that no unrelated process's command line can match them.
        const QByteArray adminPassword = uniqueName("adm-").toUtf8();
        const QByteArray ownerPassword = uniqueName("own-").toUtf8();
        // Both passwords are searched for.
        watcher.secrets = {adminPassword, ownerPassword};
        m_context->processes = &watcher;
        const auto restore = qScopeGuard([&] { m_context->processes = &m_context->launcher; }); // outlives it
        const QString owner = uniqueName("K14_");
        // A named owner on this machine, so that gsec runs twice and isql once.
        fill(true, false, owner, QString::fromUtf8(ownerPassword), work("watched.fdb"), QString::fromUtf8(adminPassword));
        create();
        QCOMPARE(m_context->sink.messages, QStringList{"Database watched.fdb successfully created!"});
        // Listing the owner, adding them, then the script.
        QCOMPARE(watcher.linesRead, QStringList({"gsec", "gsec", "isql-fb"}));
        // Neither password appeared in any command line read.
        QCOMPARE(watcher.secretsSeen, QByteArrayList());
        QVERIFY(localUserExists(owner)); // the owner's password reached gsec all the same
        // The password file was owner-only while gsec ran.
        QCOMPARE(watcher.passwordFileMode, 0600);
        // The password file no longer exists once the creation has finished.
        QVERIFY(!QFile::exists(watcher.passwordFile));
        QVERIFY(!readAll(TFrmCreateDB::ScriptFile).contains(adminPassword));
    }

    // Passwords gsec takes exactly as typed: shown and copied only as
    // stars, written to the script as typed, and the owner logs in over the
    // server with exactly the typed password, and not with a near one.
    void ownerPasswordKeptExactly_data()
    {
        // Each row but the last logs in on the server; the last only checks on this machine that
        // the owner exists.
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("scripted"); // as the script holds it
        QTest::addColumn<QString>("near");     // refused at login
        QTest::newRow("plain") << true << "Secret7" << "Secret7" << "SECRET7";
        QTest::newRow("a quote inside") << true << "it's" << "it''s" << "it''s";
        // A trailing quote is doubled in the script, and the password without it is refused.
        QTest::newRow("a quote at the end") << true << "mine'" << "mine''" << "mine";
        QTest::newRow("double quotes inside and at the end") << true << "a\"b\"" << "a\"b\"" << "ab";
        // Backslashes and signs pass as typed, while a doubled backslash is refused.
        QTest::newRow("backslash and signs") << true << "a\\b;c#d%e$f?-" << "a\\b;c#d%e$f?-" << "a\\\\b;c#d%e$f?-";
        QTest::newRow("a sign first") << true << "+!pw" << "+!pw" << "!pw";
        // 127 characters are accepted, and one fewer is refused at login.
        QTest::newRow("the longest a login carries") << true << QString(127, 'k') << QString(127, 'k') << QString(126, 'k');
        // The embedded engine checks no password: the owner is only seen to be there.
        QTest::newRow("on this machine") << false << "it's" << "it''s" << "";
    }
    // Each password is shown and copied as stars, written to the script with quotes doubled, and
    // accepted at login only exactly as typed.
    void ownerPasswordKeptExactly()
    {
        QFETCH(bool, remote);
        QFETCH(QString, password);
        QFETCH(QString, scripted);
        QFETCH(QString, near);
        if (remote && !needServer())
            return;
        m_context->processes = &m_realTools;
        const QString owner = uniqueName("K14_");
        if (remote)
            m_serverUsers << owner;
        const QString path = work("exact.fdb");
        fill(true, remote, owner, password, path, remote ? m_serverDb->password() : "any",
             remote ? serverHost() : "", remote ? serverPort() : "");
        // One star for each character of the password.
        const QString stars(password.size(), '*');
        QVERIFY2(memo().endsWith("' PASSWORD '" + stars + "';"), qPrintable(memo()));
        QVERIFY(memo().contains(" -pw " + stars + ";"));
        ui::click(ui::find<QPushButton>(m_screen, "CmdCpyClip"));
        // The clipboard gets exactly what the memo shows.
        QCOMPARE(m_context->clip.text(), memo());

        create();
        QCOMPARE(m_context->sink.messages, QStringList{"Database exact.fdb successfully created!"});
        // Creating leaves the owner's password edit holding exactly what was typed.
        QCOMPARE(edit("TxtPWD")->text(), password);
        QVERIFY(!memo().contains(password));
        QVERIFY(readAll(TFrmCreateDB::ScriptFile).endsWith(("PASSWORD '" + scripted + "';\r\n").toUtf8()));
        QCOMPARE(modeOf(TFrmCreateDB::ScriptFile), 0600);
        // Locally no password is checked, so seeing the user is the whole check.
        if (!remote) {
            QVERIFY(localUserExists(owner));
            return;
        }
        QCOMPARE(ownerOf(serverHost(), serverPort(), path, m_serverDb->password()), owner);
        // No error means the owner logged in with the typed password.
        const std::optional<DbError> exact = databaseOpenError(serverHost(), serverPort(), path, owner, password);
        QVERIFY2(!exact, exact ? qPrintable(exact->text()) : "");
        // An error is expected for the near password.
        QVERIFY2(databaseOpenError(serverHost(), serverPort(), path, owner, near), qPrintable(near));
    }

    // Passwords and names gsec would split, change or refuse: nothing runs,
    // nothing is made, the reason is said, and every edit keeps what was typed.
    void passwordsGsecCannotCarryAreRefused_data()
    {
        // Each row is refused before any tool or server is used, with the edits left as typed.
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("reason");
        const QString blank = "gsec cannot take an owner's password with a blank in it.";
        // Covers a dash, a question mark, a quote or a double quote as the first character.
        const QString begins = "gsec cannot take an owner's password that begins with a dash, a question mark or a quote.";
        QTest::newRow("blank inside") << false << "BOB" << "my pw" << blank;
        QTest::newRow("blanks around, on a server") << true << "BOB" << " pw " << blank;
        QTest::newRow("dash first") << false << "BOB" << "-pw" << begins;
        QTest::newRow("quote first") << false << "BOB" << "'pw'" << begins;
        QTest::newRow("double quote first, on a server") << true << "BOB" << "\"pw" << begins;
        // Refused for a character outside plain ASCII.
        QTest::newRow("letter outside ASCII")
            << false << "BOB" << "p\u00e4ss" << "gsec cannot take an owner's password with a character outside plain ASCII in it.";
        // One more than the 127 characters accepted above is refused.
        QTest::newRow("longer than a login carries")
            << true << "BOB" << QString(128, 'k') << "An owner's password longer than 127 characters cannot be used to log in.";
        QTest::newRow("owner's name with a blank")
            << false << "BOB SMITH" << "pw" << "gsec cannot take an owner's name with a blank in it.";
    }
    // The password is set directly after fill(), since some of these characters cannot be typed.
    void passwordsGsecCannotCarryAreRefused()
    {
        QFETCH(bool, remote);
        QFETCH(QString, owner);
        QFETCH(QString, password);
        QFETCH(QString, reason);
        const QString path = work("refused.fdb");
        // Nothing listens on port 1: were anything asked of a server, it would fail otherwise.
        fill(true, remote, owner, "", path, "adm", "127.0.0.1", "1");
        edit("TxtPWD")->setText(password); // keys for letters outside ASCII cannot be typed here
        create();
        // Exactly one message: the not-created head followed by the reason.
        QCOMPARE(m_context->sink.messages,
                 QStringList{"Database refused.fdb was not created!\r\n" + NotCreatedTail + "\r\n" + reason});
        QVERIFY(m_context->sink.errors.isEmpty());
        QVERIFY(scripted().calls.empty());
        QVERIFY(!QFile::exists(path));
        // No user exists under the upper-case form of the name either.
        QVERIFY(!localUserExists(owner.toUpper()));
        const QList<std::pair<const char *, QString>> typed{
            {"TxtOwner", owner}, {"TxtPWD", password}, {"TxtDBName", path}, {"TxtAdminPW", "adm"}};
        for (const auto &[name, text] : typed)
            QCOMPARE(edit(name)->text(), text);
        // Create stays enabled, so the typed values can be corrected and tried again.
        QVERIFY(createEnabled());
    }
};

// The screen needs a full QApplication, unlike the step-machine tests.
QTEST_MAIN(FrmCreateDbTest)
#include "tst_frmcreatedb.moc"
