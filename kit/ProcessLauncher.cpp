#include "kit/ProcessLauncher.h"

#include "kit/TerminationSignalSet.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <functional>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

void prepare(QProcess &process, const QByteArray &input)
{
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Nothing more to read than the input given: a tool that falls back to
    // asking on its input ends instead of waiting.
    if (input.isEmpty())
        process.setStandardInputFile(QProcess::nullDevice());
    process.setChildProcessModifier(&unblockTerminationSignals);
}

void give(QProcess &process, const QByteArray &input)
{
    if (!input.isEmpty()) {
        process.write(input);
        process.closeWriteChannel();
    }
}

class QtProcessRun : public ProcessRun {
public:
    QtProcessRun(const QString &program, const QStringList &arguments, int timeoutMs, const QByteArray &input,
                 const std::function<void(qint64)> &running)
    {
        prepare(m_process, input);
        connect(&m_process, &QProcess::started, this, [this, running] { running(m_process.processId()); });
        connect(&m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
            ProcessLauncher::Result result;
            result.started = result.finished = true;
            if (status == QProcess::NormalExit)
                result.exitCode = code;
            result.output = QString::fromLocal8Bit(m_process.readAll());
            endWith(result);
        });
        connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            ProcessLauncher::Result result;
            result.output = m_process.errorString();
            endWith(result);
        });
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] { kill(false); });
        m_deadline.start(timeoutMs);
        m_process.start(program, arguments);
        give(m_process, input);
    }
    ~QtProcessRun() override
    {
        if (running())
            kill(true);
    }
    void stop() override
    {
        if (running())
            kill(true);
    }

private:
    void endWith(const ProcessLauncher::Result &result)
    {
        m_deadline.stop();
        m_process.disconnect(this);
        end(result);
    }
    void kill(bool asked)
    {
        ProcessLauncher::Result result;
        result.started = true;
        result.stopped = asked;
        m_process.disconnect(this);
        m_process.kill();
        m_process.waitForFinished(1000);
        result.output = QString::fromLocal8Bit(m_process.readAll());
        endWith(result);
    }

    QProcess m_process;
    QTimer m_deadline;
};

}

void ProcessRun::end(const ProcessLauncher::Result &result)
{
    m_result = result;
    m_running = false;
    emit finished();
}

ProcessLauncher::Result QtProcessLauncher::run(const QString &program, const QStringList &arguments, int timeoutMs,
                                               const QByteArray &input)
{
    Result result;
    QProcess process;
    prepare(process, input);
    process.start(program, arguments);
    result.started = process.waitForStarted(timeoutMs);
    if (!result.started) {
        result.output = process.errorString();
        return result;
    }
    give(process, input);
    running(process.processId(), program, arguments);
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished(1000);
    }
    result.output = QString::fromLocal8Bit(process.readAll());
    if (result.finished && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

std::unique_ptr<ProcessRun> QtProcessLauncher::start(const QString &program, const QStringList &arguments,
                                                     int timeoutMs, const QByteArray &input)
{
    return std::make_unique<QtProcessRun>(program, arguments, timeoutMs, input,
                                          [this, program, arguments](qint64 pid) { running(pid, program, arguments); });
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
    std::vector<QByteArray> words{QFile::encodeName(path)};
    for (const QString &argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        unblockTerminationSignals();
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
    const bool started = child > 0 && ::read(report[0], &failed, 1) == 0;
    ::close(report[0]);
    return started;
}
