/*
 * Turns a finished ProcessLauncher result into a verdict on one tool run. succeeded() needs a
 * start, a natural end and exit status 0. failure() checks the possible causes in a fixed order:
 * not started, stopped, cut short, then a bad exit. It then quotes the tool's own lines, with
 * isql's chatter filtered out.
 */
#include "createdb/ui/ToolRun.h"

#include <QFileInfo>

namespace {

// isql says it for every line it reads before a database is attached and once
// more on leaving; it says nothing about why a run failed.
bool chatter(const QString &line)
{
    return line == QLatin1String("Use CONNECT or CREATE DATABASE to specify a database");
}

}

ToolRun::ToolRun(const QString &program, const ProcessLauncher::Result &result)
    : m_name(QFileInfo(program).fileName()), m_result(result)
{
}

bool ToolRun::succeeded() const
{
    return m_result.started && m_result.finished && m_result.exitCode == 0;
}

QStringList ToolRun::said() const
{
    QStringList lines;
    for (const QString &line : m_result.output.split(QLatin1Char('\n'))) {
        if (!chatter(line.trimmed()) && !line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    return lines;
}

QString ToolRun::failure() const
{
    if (succeeded())
        return QString();
    if (!m_result.started)
        return m_name + QStringLiteral(" could not be started: ") + m_result.output;
    if (m_result.stopped)
        return m_name + QStringLiteral(" was stopped.");
    if (cutShort())
        return m_name + QStringLiteral(" did not finish within %1 seconds and was stopped.").arg(TimeoutMs / 1000);
    const QStringList words = said();
    QString how = QStringLiteral(" failed");
    // A negative exit code reads as an abnormal end and gives no status. Exit code 2 gives "isql
    // failed (exit status 2):" followed by the filtered lines, or a closing period when no line is
    // left.
    if (m_result.exitCode < 0)
        how = QStringLiteral(" ended abnormally");
    else if (m_result.exitCode > 0)
        how += QStringLiteral(" (exit status %1)").arg(m_result.exitCode);
    return m_name + how + (words.isEmpty() ? QStringLiteral(".") : QStringLiteral(":\n") + words.join(QLatin1Char('\n')));
}
