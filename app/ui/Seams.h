#pragma once

#include "app/DocumentFetch.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class ProcessRun;
class QWidget;
class Screen;

// Showing a screen: modally (waits until it closes) or beside its opener.
class ScreenShower {
public:
    virtual ~ScreenShower() = default;
    virtual void showModal(Screen &screen) = 0;
    virtual void showModeless(Screen &screen) = 0;
};

class QtScreenShower : public ScreenShower {
public:
    void showModal(Screen &screen) override;
    void showModeless(Screen &screen) override;
};

// File and folder pickers. An empty result means cancelled.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // An existing file.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &filter = {}) = 0;
    // A file to be made: a new name is accepted, and an existing file is
    // named without a question about replacing it.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &filter = {}) = 0;
    virtual QString existingFolder(QWidget *parent, const QString &caption) = 0;
};

class QtFileDialogs : public FileDialogs {
public:
    QString openFileName(QWidget *parent, const QString &caption, const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &filter) override;
    QString existingFolder(QWidget *parent, const QString &caption) override;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString &text) = 0;
    virtual QString text() const = 0;
};

class QtClipboard : public Clipboard {
public:
    void setText(const QString &text) override;
    QString text() const override;
};

// Starting another program: a program path and its arguments, never a shell line.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    struct Result {
        bool started = false;
        bool finished = false; // by itself, within the time allowed
        int exitCode = -1;
        QString output;        // standard output and error, merged; why, when it did not start
        bool stopped = false;  // killed on request before its end
    };
    // Waits at most timeoutMs for it to start and as long again for it to end;
    // one still running then is killed. input is all it reads on its standard
    // input (a secret given there stays out of the process list); without it
    // the program finds its input empty.
    virtual Result run(const QString &program, const QStringList &arguments, int timeoutMs,
                       const QByteArray &input = {}) = 0;
    // Starts the program and returns at once: the event loop goes on while it
    // runs, and the run says when it has ended. One still running timeoutMs
    // after the start is killed. input as for run(). The run may have ended
    // already when it is returned (a program that cannot be started).
    virtual std::unique_ptr<ProcessRun> start(const QString &program, const QStringList &arguments, int timeoutMs,
                                              const QByteArray &input = {}) = 0;
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
};

// A program started beside the window. Destroying a run kills a program
// still running.
class ProcessRun : public QObject {
    Q_OBJECT
public:
    bool running() const { return m_running; }
    // How it ended, once it has.
    const ProcessLauncher::Result &result() const { return m_result; }
    // Kills a program still running; it has ended when this returns.
    virtual void stop() = 0;

signals:
    void finished();

protected:
    // Records how it ended and says so.
    void end(const ProcessLauncher::Result &result);

private:
    bool m_running = true;
    ProcessLauncher::Result m_result;
};

class QtProcessLauncher : public ProcessLauncher {
public:
    Result run(const QString &program, const QStringList &arguments, int timeoutMs, const QByteArray &input) override;
    std::unique_ptr<ProcessRun> start(const QString &program, const QStringList &arguments, int timeoutMs,
                                      const QByteArray &input) override;
    bool startDetached(const QString &program, const QStringList &arguments) override;

protected:
    // Once the program runs, before it is waited for: where a test looks at the running process.
    virtual void running(qint64 pid, const QString &program, const QStringList &arguments)
    {
        (void)pid, (void)program, (void)arguments;
    }
};

// Fetching a small document from an http or https address: bounded in time
// and size, see DocumentFetch. Throws FetchError.
class DocumentFetcher {
public:
    virtual ~DocumentFetcher() = default;
    virtual QByteArray fetch(const QString &url) = 0;
};

// Shows a busy cursor while it waits.
class QtDocumentFetcher : public DocumentFetcher {
public:
    QByteArray fetch(const QString &url) override;
    int timeoutMs = DocumentFetch::DefaultTimeoutMs;
};

// A question answered with OK or Cancel, OK being the default: true for OK.
class OkCancelQuestion {
public:
    virtual ~OkCancelQuestion() = default;
    virtual bool askOkCancel(const QString &text) = 0;
};

class QtOkCancelQuestion : public OkCancelQuestion {
public:
    bool askOkCancel(const QString &text) override;
};

// A question with buttons of its own: the index of the button pressed, the
// default one being defaultIndex; -1 when the question was closed unanswered.
class ChoiceQuestion {
public:
    virtual ~ChoiceQuestion() = default;
    virtual int choose(const QString &text, const QStringList &buttons, int defaultIndex) = 0;
};

class QtChoiceQuestion : public ChoiceQuestion {
public:
    int choose(const QString &text, const QStringList &buttons, int defaultIndex) override;
};
