#pragma once

#include "kit/ProcessLauncher.h"

// How a run of a Firebird tool ended, judged by its exit status, and its
// own words when it failed.
class ToolRun {
public:
    // Each tool is given this long before it is killed.
    static constexpr int TimeoutMs = 60000;

    // readsCommands: the tool was given commands on its input. Such a tool
    // goes on after one fails and still ends with status 0, so its run
    // succeeds only when it says nothing besides its prompts and notices.
    ToolRun(const QString &program, const ProcessLauncher::Result &result, bool readsCommands);

    // Ended by itself with exit status 0 (and, reading commands, said nothing that counts).
    bool succeeded() const;
    // Killed at the deadline or on request: what it did is not known.
    bool cutShort() const { return m_result.started && !m_result.finished; }
    QString output() const { return m_result.output; }
    // What went wrong, for the user; empty when it succeeded.
    QString failure() const;

private:
    // The lines of its output that say something, its chatter left out.
    QStringList said() const;

    QString m_name;
    bool m_readsCommands;
    ProcessLauncher::Result m_result;
};
