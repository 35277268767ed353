/*
 * Starts a private server with fbserver.sh in a temporary folder. After a start, it copies the
 * KEY=VALUE lines of that folder's env file into this process's environment.
 */
#include "tests/support/OwnServer.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

OwnServer::~OwnServer()
{
    if (m_started)
        run(QStringLiteral("stop"));
}

bool OwnServer::start()
{
    m_started = run(QStringLiteral("start"));
    QFile env(filePath(QStringLiteral("env")));
    if (!m_started || !env.open(QIODevice::ReadOnly))
        return false;
    // TestDatabase::server() makes its databases on the server these name.
    for (const QByteArray &line : env.readAll().split('\n')) {
        const int eq = line.indexOf('=');
        // eq > 0 skips lines without '=', lines starting with '=', and the empty piece after a
        // final newline.
        if (eq > 0)
            qputenv(line.left(eq).constData(), line.mid(eq + 1));
    }
    return true;
}

bool OwnServer::run(const QString &command)
{
    const QString script = QFINDTESTDATA("../../scripts/fbserver.sh");
    // A script that QFINDTESTDATA cannot find counts as a failure, the same as a nonzero exit.
    return !script.isEmpty() && QProcess::execute(QStringLiteral("bash"), {script, command, m_dir.path()}) == 0;
}
