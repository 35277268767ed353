/*
 * Implements the outside-world seams with Qt and POSIX calls: showing screens, file pickers,
 * clipboard, child programs, document fetch and question boxes. Screens reach these only through
 * the interfaces, so a test can replace any of them. Each child program, waited for or detached,
 * is started with the termination signals unblocked again.
 */
#include "app/ui/Seams.h"

#include "app/DocumentFetch.h"
#include "app/TerminationSignals.h"
#include "app/ui/Screen.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

void QtScreenShower::showModal(Screen &screen)
{
    screen.exec();
}

void QtScreenShower::showModeless(Screen &screen)
{
    screen.show();
    screen.raise();
    screen.activateWindow();
}

QString QtFileDialogs::openFileName(QWidget *parent, const QString &caption, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QString QtFileDialogs::existingFolder(QWidget *parent, const QString &caption)
{
    return QFileDialog::getExistingDirectory(parent, caption);
}

void QtClipboard::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString QtClipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}

ProcessLauncher::Result QtProcessLauncher::run(const QString &program, const QStringList &arguments, int timeoutMs,
                                               const QByteArray &input)
{
    Result result;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Nothing more to read than the input given: a tool that falls back to
    // asking on its input ends instead of waiting.
    if (input.isEmpty())
        process.setStandardInputFile(QProcess::nullDevice());
    // Runs in the child before exec, so the program does not start with this process's blocked
    // signals.
    process.setChildProcessModifier(&TerminationSignals::unblockInChild);
    process.start(program, arguments);
    // A start that fails or times out returns at once with Qt's reason as output; finished stays
    // false and exitCode stays -1.
    result.started = process.waitForStarted(timeoutMs);
    if (!result.started) {
        result.output = process.errorString();
        return result;
    }
    // Closing the write channel gives the program end-of-file once it has read all the input.
    if (!input.isEmpty()) {
        process.write(input);
        process.closeWriteChannel();
    }
    running(process.processId(), program, arguments);
    // A second wait of timeoutMs: with 3000, up to 3 s to start and 3 s more to end.
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        // Up to one more second for the killed program to end, so its output so far can still be
        // read below.
        process.kill();
        process.waitForFinished(1000);
    }
    result.output = QString::fromLocal8Bit(process.readAll());
    // exitCode stays -1 for a killed or crashed program.
    if (result.finished && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

bool QtProcessLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    // Started by hand: QProcess::startDetached does not run a child process
    // modifier, and the program must not inherit the signals this one blocks.
    // A grandchild runs the program, so nobody has to wait for it; a pipe
    // closed by a successful exec tells whether it started.
    // Found here: between fork and exec only plain system calls are safe.
    const QString path = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return false;
    // words must stay alive and unchanged while argv points into its bytes.
    std::vector<QByteArray> words{QFile::encodeName(path)};
    for (const QString &argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // With O_CLOEXEC the write end closes when exec succeeds, so the parent reads no byte; a
    // failed exec writes one.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    // The child unblocks the signals, starts a new session and forks the grandchild that execs,
    // then exits at once so the parent's waitpid returns.
    if (child == 0) {
        TerminationSignals::unblockInChild();
        ::setsid();
        if (::fork() == 0) {
            ::execv(argv[0], argv.data());
            const char failed = 1;
            [[maybe_unused]] const ssize_t ignored = ::write(report[1], &failed, 1);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    char failed = 0;
    // read returns 0 only once every write end is closed with no byte sent; a fork failure leaves
    // child at -1 and the result false.
    const bool started = child > 0 && ::read(report[0], &failed, 1) == 0;
    ::close(report[0]);
    return started;
}

QByteArray QtDocumentFetcher::fetch(const QString &url)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor however fetch leaves, a thrown FetchError included.
    struct RestoreCursor {
        ~RestoreCursor() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    return DocumentFetch::fetch(url, timeoutMs);
}

bool QtOkCancelQuestion::askOkCancel(const QString &text)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text, QMessageBox::Ok | QMessageBox::Cancel,
                    QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

int QtChoiceQuestion::choose(const QString &text, const QStringList &buttons, int defaultIndex)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QList<QAbstractButton *> added;
    for (const QString &caption : buttons)
        added << box.addButton(caption, QMessageBox::AcceptRole);
    if (defaultIndex >= 0 && defaultIndex < added.size())
        box.setDefaultButton(static_cast<QPushButton *>(added[defaultIndex]));
    box.exec();
    // clickedButton is null when the box was closed without a button, so indexOf then gives -1.
    return int(added.indexOf(box.clickedButton()));
}
