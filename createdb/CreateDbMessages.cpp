/*
 * Builds each text the Create Database screen shows, one function per message. Multi-line messages
 * join their lines with LineBreak. The owner and "left behind" texts are extra lines that
 * DatabaseCreation appends to a main message. runningTool and waitingForServer give the "what"
 * that runningLine combines with the elapsed time. withDetail attaches a tool's error output below
 * a message.
 */
#include "createdb/CreateDbMessages.h"

#include "kit/LineBreak.h"

#include <QFileInfo>

namespace CreateDbMessages {

QString isqlNotFound()
{
    return QStringLiteral("Cannot find ISQL.EXE file! You will be redirected to") + LineBreak
        + QStringLiteral("another form where you must locate and open") + LineBreak
        + QStringLiteral(" this file. You will only be required to do this once.");
}

QString mustSelectIsql()
{
    return QStringLiteral("Must select the ISQL.EXE file!!");
}

QString alreadyExists(const QString &name)
{
    return QStringLiteral("Database ") + name + QStringLiteral(" already exists!");
}

QString adminPasswordRequired()
{
    return QStringLiteral("This action requires entry of the SYSDBA password!");
}

QString hostRequired()
{
    return QStringLiteral("Host name must be filled in") + LineBreak + QStringLiteral("when creating a remote database.");
}

QString created(const QString &name)
{
    return QStringLiteral("Database ") + name + QStringLiteral(" successfully created!");
}

QString notCreated(const QString &name)
{
    return QStringLiteral("Database ") + name + QStringLiteral(" was not created!") + LineBreak
        + QStringLiteral("Try a differnent password, or reset the ISQL.EXE location.");
}

QString mayNotHaveBeenCreated(const QString &name)
{
    return QStringLiteral("Database ") + name + QStringLiteral(" may not have been created!") + LineBreak
        + QStringLiteral("NOTE:Due to network timing it advisable to check ") + LineBreak
        + QStringLiteral("manually for the existence of the file. If the file does") + LineBreak
        + QStringLiteral("not exist, try a different password.");
}

QString wasCreated(const QString &name)
{
    return QStringLiteral("Database ") + name + QStringLiteral(" was created.");
}

QString stopped(const QString &name)
{
    return QStringLiteral("Database ") + name + QStringLiteral(" was not created: the creation was stopped.");
}

QString ownerExists(const QString &owner)
{
    return QStringLiteral("owner ") + owner + QStringLiteral(" already exists: its password was not changed");
}

QString ownerAdded(const QString &owner)
{
    return QStringLiteral("owner ") + owner + QStringLiteral(" was added and stays");
}

QString ownerMayHaveBeenAdded(const QString &owner)
{
    return QStringLiteral("owner ") + owner + QStringLiteral(" may have been added");
}

QString unfinishedFileRemoved()
{
    return QStringLiteral("The file isql had begun was removed.");
}

QString unfinishedFileKept(const QString &why)
{
    return QStringLiteral("The file isql had begun could not be removed: ") + why;
}

QString placeholderKept(const QString &why)
{
    return QStringLiteral("The administrator's database made there to reach the server could not be dropped: ") + why;
}

QString runningTool(const QString &program)
{
    // Only the file-name part of the program path is shown, so "/opt/firebird/bin/gsec" gives
    // "Running gsec".
    return QStringLiteral("Running ") + QFileInfo(program).fileName();
}

QString waitingForServer(const QString &host)
{
    return QStringLiteral("Waiting for the server at ") + host;
}

QString runningLine(const QString &what, qint64 elapsedMs)
{
    // Integer division drops the part-second: "Running gsec" after 2500 ms gives "Running gsec… 2
    // s". An empty what gives an empty line, whatever the time.
    return what.isEmpty() ? QString() : what + QStringLiteral("\u2026 %1 s").arg(elapsedMs / 1000);
}

QString withDetail(const QString &message, const QString &detail)
{
    // Trimming removes blank lines at the start and end of the detail. A detail of blanks alone
    // then leaves the message on its own.
    QString text = detail.trimmed();
    // Each "\r\n" is turned into "\n" first, so no stray "\r" is left next to a LineBreak. Each
    // "\n" then becomes one LineBreak; for example, "boom\r\nend" becomes "boom", a LineBreak,
    // then "end".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), LineBreak);
    return text.isEmpty() ? message : message + LineBreak + text;
}

}
