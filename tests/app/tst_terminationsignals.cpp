#include "createdb/IsqlLocationFile.h"
#include "app/TerminationSignals.h"
#include "app/ui/Screens.h"
#include "createdb/ui/TFrmCreateDB.h"
#include "kit/ui/Seams.h"
#include "kit/ui/TEdit.h"
#include "kit/ui/TRadioGroup.h"
#include "session/DbError.h"
#include "session/TSQLConnection.h"
#include "session/TSQLQuery.h"
#include "session/TTransaction.h"
#include "tests/support/Scripted.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"
#include "tests/support/UiDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// The program ended by a signal: a child process that works as the program
// does (TerminationSignals made first, the database opened through the data
// layer, the event loop run, the session cleaned up after it) is sent the
// signal while it holds an uncommitted row, idle or inside a long statement.

namespace {

// Long enough that only a cancel ends it within the test's bound.
const char *longStatement = "SELECT COUNT(*) FROM RDB$TYPES A, RDB$TYPES B, RDB$TYPES C, RDB$TYPES D";

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

int runChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TerminationSignals endSignals;
    const QString mode = QString::fromLocal8Bit(argv[2]);
    int code = 0;
    {
        TSQLConnection connection;
        connection.Params.setValue("hostname", "embedded");
        connection.Params.setValue("database", QString::fromLocal8Bit(argv[3]));
        connection.Params.setValue("user_name", "SYSDBA");
        connection.Params.setValue("Password", "masterkey");
        auto transaction = connection.BeginTransaction();
        connection.ExecuteDirect("INSERT INTO T VALUES (1)");
        say("ready");
        if (mode == "busy") {
            try {
                TSQLQuery query(&connection);
                query.SQL = longStatement;
                query.Open();
                say("the statement ran to its end");
            } catch (const DbError &error) {
                say(error.cancelled() ? "statement cancelled" : qPrintable(error.text()));
            }
        }
        code = app.exec();
        // As the program's own objects would, after the loop: the engine must still be there.
        connection.clearCancel();
        try {
            TSQLQuery check(&connection);
            check.SQL = "SELECT 1 FROM RDB$DATABASE";
            check.Open();
            say("engine alive");
        } catch (const DbError &error) {
            say(qPrintable("engine gone: " + error.text()));
        }
        connection.RollbackFreeAndNil(transaction);
    }
    return endSignals.finish(code);
}

// As the program runs: the Create Database screen, in the working folder
// given, asked to create a database with a named owner; its tools are the
// test's and wait once begun. Says what the screen reported as it ends.
int runCreateChild(int argc, char **argv)
{
    TerminationSignals endSignals;
    QApplication app(argc, argv);
    QDir::setCurrent(QString::fromLocal8Bit(argv[2]));
    qputenv("TMPDIR", argv[3]);
    int code = 0;
    {
        TestContext context;
        QtProcessLauncher tools;
        context.processes = &tools;
        Screens screens(context);
        auto &screen = ui::screen<TFrmCreateDB>(context);
        screen.show();
        ui::clickRadio(screen.findChild<TRadioGroup *>("RdoCreateDB"), 1);
        ui::type(screen.findChild<TEdit *>("TxtOwner"), "BOB");
        ui::type(screen.findChild<TEdit *>("TxtAdminPW"), "adm");
        ui::type(screen.findChild<TEdit *>("TxtPWD"), "pw");
        ui::type(screen.findChild<TEdit *>("TxtDBName"), QDir::current().filePath("x.fdb"));
        QTimer::singleShot(0, &screen, [&] { ui::click(screen.findChild<QPushButton *>("CmdCreate")); });
        code = app.exec();
        for (const QString &message : std::as_const(context.sink.messages))
            say(qPrintable("said: " + message));
    }
    return endSignals.finish(code);
}

// Whether the process runs (an ended one not yet waited for does not).
bool runs(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) != "Z";
}

struct Child {
    pid_t pid = -1;
    int out = -1;
    QByteArray output;

    bool start(const QStringList &arguments)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        const QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
        std::vector<QByteArray> args{self};
        for (const QString &a : arguments)
            args.push_back(a.toLocal8Bit());
        std::vector<char *> argv;
        for (auto &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::execv(self.constData(), argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        out = fds[0];
        return pid > 0;
    }

    // Reads what the child writes until the text appears or the time is spent.
    bool waitFor(const QByteArray &text, int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (!output.contains(text) && timer.elapsed() < ms) {
            pollfd p{out, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                char buf[512];
                const ssize_t n = ::read(out, buf, sizeof buf);
                if (n <= 0)
                    break;
                output.append(buf, n);
            }
        }
        return output.contains(text);
    }

    void readRest()
    {
        char buf[512];
        ssize_t n;
        while ((n = ::read(out, buf, sizeof buf)) > 0)
            output.append(buf, n);
    }

    // The wait status, or -1 when the child is still running after the time.
    int waitExit(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        int status = 0;
        while (timer.elapsed() < ms) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                readRest();
                pid = -1;
                return status;
            }
            QThread::msleep(10);
        }
        return -1;
    }

    ~Child()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (out >= 0)
            ::close(out);
    }
};

}

class TerminationSignalsTest : public QObject {
    Q_OBJECT
private slots:
    void signalEndsTheProgramCleanly_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("mode");
        QTest::newRow("SIGTERM while idle") << int(SIGTERM) << "idle";
        QTest::newRow("SIGINT while idle") << int(SIGINT) << "idle";
        QTest::newRow("SIGHUP while idle") << int(SIGHUP) << "idle";
        QTest::newRow("SIGTERM inside a long statement") << int(SIGTERM) << "busy";
        QTest::newRow("SIGINT inside a long statement") << int(SIGINT) << "busy";
    }
    void signalEndsTheProgramCleanly()
    {
        QFETCH(int, signal);
        QFETCH(QString, mode);
        auto db = TestDatabase::embedded({"CREATE TABLE T (A INTEGER)"});
        Child child;
        QVERIFY(child.start({"--child", mode, db->path()}));
        QVERIFY2(child.waitFor("ready", 20000), child.output.constData());
        if (mode == "busy")
            QThread::msleep(300); // well inside the statement

        QElapsedTimer timer;
        timer.start();
        ::kill(child.pid, signal);
        const int status = child.waitExit(2000);
        QVERIFY2(status != -1, "the program was still running 2 seconds after the signal");
        qInfo("ended %lld ms after the signal", timer.elapsed());
        const bool bySignal = WIFSIGNALED(status) && WTERMSIG(status) == signal;
        const bool normally = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        QVERIFY2(bySignal || normally, qPrintable(QString("wait status %1").arg(status)));

        if (mode == "busy")
            QVERIFY2(child.output.contains("statement cancelled"), child.output.constData());
        // The engine was not shut down under the program before it cleaned up.
        QVERIFY2(child.output.contains("engine alive"), child.output.constData());
        // Nothing in use is left behind, and the row never committed is not there.
        QCOMPARE(db->column("SELECT COUNT(*) FROM T"), QStringList{"0"});
    }

    // The program blocks the three signals in all its threads; a program it
    // starts (isql, gsec, the browser) must not inherit that, or a logout
    // could not end it.
    void startedProgramsCanStillBeStopped_data()
    {
        QTest::addColumn<bool>("detached");
        QTest::newRow("waited for") << false;
        QTest::newRow("detached") << true;
    }
    void startedProgramsCanStillBeStopped()
    {
        QFETCH(bool, detached);
        sigset_t set, before;
        sigemptyset(&set);
        for (int signal : {SIGTERM, SIGINT, SIGHUP})
            sigaddset(&set, signal);
        pthread_sigmask(SIG_BLOCK, &set, &before);
        QTemporaryDir dir;
        const QString copy = dir.filePath("status");
        QtProcessLauncher launcher;
        if (detached)
            QVERIFY(launcher.startDetached("cp", {"/proc/self/status", copy}));
        else
            QVERIFY(launcher.run("/bin/cp", {"/proc/self/status", copy}, 10000, QByteArray()).finished);
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(copy).size() > 0, 5000);
        QFile status(copy);
        QVERIFY(status.open(QIODevice::ReadOnly));
        const QByteArray text = status.readAll();
        const qsizetype at = text.indexOf("SigBlk:");
        QVERIFY(at >= 0);
        const quint64 blocked = text.mid(at + 7, text.indexOf('\n', at) - at - 7).trimmed().toULongLong(nullptr, 16);
        for (int signal : {SIGTERM, SIGINT, SIGHUP})
            QVERIFY2(!(blocked & (quint64(1) << (signal - 1))), qPrintable(QString("signal %1 blocked").arg(signal)));
    }

    // A signal while a database is being created: the tool is ended, the
    // file holding the administration password removed, and the program
    // ends at once.
    void signalDuringACreation_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void signalDuringACreation()
    {
        QFETCH(int, signal);
        QTemporaryDir work;
        QTemporaryDir temp; // the child's temporary folder
        const QString tools = work.filePath("tools");
        QVERIFY(QDir().mkpath(tools));
        testfiles::writeAll(tools + "/gsec", "#!/bin/sh\necho $$ > " + QFile::encodeName(work.filePath("gsec.pid"))
                                                 + "\nexec sleep 30\n");
        testfiles::writeAll(tools + "/isql-fb", "#!/bin/sh\n");
        for (const char *tool : {"/gsec", "/isql-fb"})
            QVERIFY(QFile::setPermissions(tools + tool, QFile::ReadOwner | QFile::ExeOwner));
        testfiles::writeAll(work.filePath(IsqlLocationFile::FileName), QFile::encodeName(tools) + "/\r\n");

        Child child;
        QVERIFY(child.start({"--create", work.path(), temp.path()}));
        QElapsedTimer timer;
        timer.start();
        qint64 gsec = 0;
        while (gsec <= 0 && timer.elapsed() < 20000) {
            QThread::msleep(20);
            gsec = testfiles::readAll(work.filePath("gsec.pid")).trimmed().toLongLong();
        }
        QVERIFY2(gsec > 0, "gsec never ran");
        QCOMPARE(QDir(temp.path()).entryList(QDir::Files).size(), 1); // gsec's password file

        ::kill(child.pid, signal);
        const int status = child.waitExit(3000);
        QVERIFY2(status != -1, "the program was still running 3 seconds after the signal");
        const bool bySignal = WIFSIGNALED(status) && WTERMSIG(status) == signal;
        const bool normally = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        QVERIFY2(bySignal || normally, qPrintable(QString("wait status %1").arg(status)));
        QVERIFY2(!runs(gsec), "gsec still runs");
        QCOMPARE(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY2(child.output.contains("said: Database x.fdb was not created: the creation was stopped."),
                 child.output.constData());
    }

    void aMissingProgramIsNotStarted()
    {
        QtProcessLauncher launcher;
        QVERIFY(!launcher.startDetached("kelvane-no-such-program", {}));
        QVERIFY(!launcher.startDetached("/nonexistent/kelvane", {}));
    }
};

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--create") == 0)
        return runCreateChild(argc, argv);
    QCoreApplication app(argc, argv);
    TerminationSignalsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_terminationsignals.moc"
