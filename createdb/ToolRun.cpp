#include "createdb/ToolRun.h"

#include <QFileInfo>

namespace {

// isql says the first for every line it reads before a database is attached
// and once more on leaving; gsec the second on every start. Neither says
// anything about why a run failed.
bool chatter(const QString &line)
{
    return line == QLatin1String("Use CONNECT or CREATE DATABASE to specify a database")
        || line == QLatin1String("*** gsec is deprecated, will be removed soon ***");
}

}

ToolRun::ToolRun(const QString &program, const ProcessLauncher::Result &result, bool readsCommands)
    : m_name(QFileInfo(program).fileName()), m_readsCommands(readsCommands), m_result(result)
{
}

bool ToolRun::succeeded() const
{
    return m_result.started && m_result.finished && m_result.exitCode == 0 && (!m_readsCommands || said().isEmpty());
}

QStringList ToolRun::said() const
{
    QString output = m_result.output;
    // gsec's prompt for each command it reads, on the line of whatever follows.
    output.remove(QStringLiteral("GSEC>"));
    QStringList lines;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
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
    if (m_result.exitCode < 0)
        how = QStringLiteral(" ended abnormally");
    else if (m_result.exitCode > 0)
        how += QStringLiteral(" (exit status %1)").arg(m_result.exitCode);
    return m_name + how + (words.isEmpty() ? QStringLiteral(".") : QStringLiteral(":\n") + words.join(QLatin1Char('\n')));
}
