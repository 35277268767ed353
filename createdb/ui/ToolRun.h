#pragma once

#include "app/ui/Seams.h"

// One run of a Firebird tool, waited for within a bound and judged by how it
// ended: its exit status, and its own words when it failed.
class ToolRun {
public:
    static constexpr int TimeoutMs = 60000;

    // input: commands for the tool to read. A tool reading its commands goes
    // on after one fails and still ends with status 0, so such a run succeeds
    // only when the tool says nothing besides its prompts and notices.
    ToolRun(ProcessLauncher &launcher, const QString &program, const QStringList &arguments,
            const QByteArray &input = {});

    // Ended by itself with exit status 0 (and, given input, said nothing that counts).
    bool succeeded() const;
    // Still running at the bound, so stopped: what it did is not known.
    bool timedOut() const { return m_result.started && !m_result.finished; }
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
