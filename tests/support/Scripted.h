#pragma once

#include "kit/DocumentFetch.h"
#include "kit/ui/Screen.h"
#include "session/ui/AppContext.h"

#include <QStringList>
#include <deque>
#include <functional>

// Seams for tests: they record what the program asked for and answer from a script.

class RecordingSink : public MessageSink {
public:
    void showMessage(const QString &text) override { messages << text; }
    void showError(const QString &text) override { errors << text; }
    void clear() { messages.clear(); errors.clear(); }
    QStringList messages;
    QStringList errors;
};

// Shows screens without blocking; a modal showing is recorded as such.
class ScriptedShower : public ScreenShower {
public:
    struct Shown {
        QString name;
        bool modal;
    };
    void showModal(Screen &screen) override
    {
        shown.push_back({screen.objectName(), true});
        screen.show();
        if (onModal)
            onModal(screen);
    }
    void showModeless(Screen &screen) override
    {
        shown.push_back({screen.objectName(), false});
        screen.show();
        screen.raise();
    }
    std::vector<Shown> shown;
    // Runs while a modal screen is "open", as a user would act on it.
    std::function<void(Screen &)> onModal;
};

class ScriptedFileDialogs : public FileDialogs {
public:
    QString openFileName(QWidget *, const QString &, const QString &filter) override
    {
        lastFilter = filter;
        lastKind = QStringLiteral("open");
        return nextFile;
    }
    QString saveFileName(QWidget *, const QString &, const QString &filter) override
    {
        lastFilter = filter;
        lastKind = QStringLiteral("save");
        return nextFile;
    }
    QString nextFile;   // what the next file dialog gives
    QString lastFilter; // the filter list the last file dialog offered
    QString lastKind;   // "open" or "save": which file dialog was last offered
};

class MemoryClipboard : public Clipboard {
public:
    void setText(const QString &text) override { m_text = text; }
    QString text() const override { return m_text; }

private:
    QString m_text;
};

class ScriptedProcesses : public ProcessLauncher {
    class EndedRun : public ProcessRun {
    public:
        void endAs(const Result &result) { end(result); }
        void stop() override {}
    };

public:
    struct Call {
        QString program;
        QStringList arguments;
        int timeoutMs = -1; // -1: started detached
        QByteArray input;
    };
    Result run(const QString &program, const QStringList &arguments, int timeoutMs, const QByteArray &input) override
    {
        calls.push_back({program, arguments, timeoutMs, input});
        if (answers.empty())
            return answer;
        const Result next = answers.front();
        answers.pop_front();
        return next;
    }
    // A run that has ended already, as run() would have answered.
    std::unique_ptr<ProcessRun> start(const QString &program, const QStringList &arguments, int timeoutMs,
                                      const QByteArray &input) override
    {
        auto ended = std::make_unique<EndedRun>();
        ended->endAs(run(program, arguments, timeoutMs, input));
        return ended;
    }
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        calls.push_back({program, arguments, -1, {}});
        return detachedStarts;
    }
    std::vector<Call> calls;
    // Answers for the next runs, in turn; then answer for every further one.
    std::deque<Result> answers;
    Result answer{true, true, 0, {}};
    bool detachedStarts = true;
};

// Answers every fetch with the scripted document, or throws the scripted error.
// Nothing reaches the network: a test that wants it puts a QtDocumentFetcher in.
class ScriptedFetcher : public DocumentFetcher {
public:
    QByteArray fetch(const QString &url) override
    {
        urls << url;
        if (!error.isEmpty())
            throw FetchError(error);
        return document;
    }
    void answer(const QByteArray &text)
    {
        document = text;
        error.clear();
    }
    QStringList urls;
    QByteArray document;
    QString error = QStringLiteral("no update document in this test");
};

class ScriptedOkCancel : public OkCancelQuestion {
public:
    bool askOkCancel(const QString &text) override
    {
        asked << text;
        return answer;
    }
    QStringList asked;
    bool answer = true;
};

class ScriptedChoice : public ChoiceQuestion {
public:
    int choose(const QString &text, const QStringList &buttons, int) override
    {
        asked << text;
        offered = buttons;
        return answer;
    }
    QStringList asked;
    QStringList offered;
    int answer = -1;
};

// An AppContext with every seam scripted.
class TestContext : public AppContext {
public:
    TestContext()
    {
        messages = &sink;
        shower = &shows;
        files = &dialogs;
        clipboard = &clip;
        processes = &launcher;
        fetcher = &fetches;
        okCancel = &questions;
        choice = &choices;
    }
    RecordingSink sink;
    ScriptedShower shows; // what was shown; the screens themselves are in ScreenContext::screens
    ScriptedFileDialogs dialogs;
    MemoryClipboard clip;
    ScriptedProcesses launcher;
    ScriptedFetcher fetches;
    ScriptedOkCancel questions;
    ScriptedChoice choices;
};
