#pragma once

#include "kit/ProcessLauncher.h"

// How a run of a Firebird tool ended, judged by its exit status, and its
// own words when it failed.
class ToolRun {
public:
    // Each tool is given this long before it is killed.
    static constexpr int TimeoutMs = 60000;

    ToolRun(const QString &program, const ProcessLauncher::Result &result);

    // Ended by itself with exit status 0.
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
    ProcessLauncher::Result m_result;
};
